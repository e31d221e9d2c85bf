/*
 * Builds the field table of a drop entry once, on the first call, and returns the same table by
 * reference after that.
 */
#include "game/enemies/ItemDrop.h"

namespace KORVATH {

const engine::RecordInfo& ItemDrop::Describe() {
    static const engine::RecordInfo info = engine::RecordBuilder<ItemDrop>("ItemDrop")
                                               .Field<&ItemDrop::item>("item")
                                               .Field<&ItemDrop::dropRate>("dropRate")
                                               .Build();
    return info;
}

}  // namespace KORVATH
