/*
 * Registers a weapon slot's two fields by name, building the description on the first call and
 * returning that same object afterwards.
 */
#include "game/weapons/WeaponSlot.h"

namespace KORVATH {

const engine::RecordInfo& WeaponSlot::Describe() {
    static const engine::RecordInfo info = engine::RecordBuilder<WeaponSlot>("WeaponSlot")
                                               .Field<&WeaponSlot::muzzle>("muzzle")
                                               .Field<&WeaponSlot::shotObject>("shotObject")
                                               .Build();
    return info;
}

}  // namespace KORVATH
