#pragma once
// A UI root. Screen canvas: reference resolution scaled to fit the 16:9 view; world canvas: its
// children's rects are in world units around the canvas object's position (floating texts).
#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    bool worldSpace = false;
    Vec2 referenceResolution{1280, 720};
    int32_t sortingOrder = 0;
};

}  // namespace engine
