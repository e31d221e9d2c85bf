#pragma once
// One candidate item weapon of an enemy's second drop list. Every entry has the same chance;
// `itemdropRate` is carried as data only.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Refs.h"

namespace KORVATH {

struct ItemWeapon {
    engine::TemplateRef itemWeaponTemplate;  // unset: the drop spawns nothing
    int32_t itemdropRate = 1;                // weight kept for the data; not read by any draw

    static const engine::RecordInfo& Describe();
};

}  // namespace KORVATH
