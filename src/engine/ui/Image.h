#pragma once
// A UI picture: a vector shape fitted into its rect, or a solid rounded panel when no shape is set.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class Image : public Component {
    ENGINE_COMPONENT(Image)
  public:
    ShapeRef shape;
    Color color{1, 1, 1, 1};
    bool preserveAspect = true;
    float cornerRadius = 0;      // for solid panels, canvas units
    bool raycastTarget = false;  // blocks presses from reaching widgets and the game beneath
};

}  // namespace engine
