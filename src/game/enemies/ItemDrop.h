#pragma once
// One candidate pickup of a drop list (enemies and item carriers). The drop draw gives every entry
// the same chance; `dropRate` is carried as data only.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Refs.h"

namespace KORVATH {

struct ItemDrop {
    engine::TemplateRef item;  // the pickup template; unset: the drop spawns nothing
    int32_t dropRate = 1;      // weight kept for the data; not read by any draw

    static const engine::RecordInfo& Describe();
};

}  // namespace KORVATH
