#pragma once
// Cuts what its object's children draw to the object's rect (a scroll view's viewport), and keeps
// presses outside that rect from reaching them.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
};

}  // namespace engine
