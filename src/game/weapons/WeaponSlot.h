#pragma once
// One muzzle of a weapon mount: where a shot leaves and which shot it is. In a weapon template the
// muzzle is a path relative to the template's root ("Muzzle1"); each copy's slots point at the
// copy's own muzzles.
#include "engine/core/ClassInfo.h"
#include "engine/core/Refs.h"

namespace KORVATH {

struct WeaponSlot {
    engine::ObjectRef muzzle;        // its world position and rotation are the shot's spawn pose
    engine::TemplateRef shotObject;  // the shot spawned at this muzzle

    static const engine::RecordInfo& Describe();
};

}  // namespace KORVATH
