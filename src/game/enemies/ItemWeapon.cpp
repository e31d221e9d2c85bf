/*
 * Builds the field table of an item weapon entry on the first call; the static keeps it alive for
 * later callers of the reference.
 */
#include "game/enemies/ItemWeapon.h"

namespace KORVATH {

const engine::RecordInfo& ItemWeapon::Describe() {
    static const engine::RecordInfo info = engine::RecordBuilder<ItemWeapon>("ItemWeapon")
                                               .Field<&ItemWeapon::itemWeaponTemplate>("itemWeaponTemplate")
                                               .Field<&ItemWeapon::itemdropRate>("itemdropRate")
                                               .Build();
    return info;
}

}  // namespace KORVATH
