#pragma once
// Draws a vector shape at its object's world transform, tinted by `color` (the game sets it for
// flashes), ordered by `sortingOrder` (higher draws later, on top).
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

struct ShapeTag {
    static constexpr const char* kKind = "shape";
};
using ShapeRef = AssetRef<ShapeTag>;

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
  public:
    ShapeRef shape;
    Color color{1, 1, 1, 1};
    int32_t sortingOrder = 0;
    bool visible = true;
};

}  // namespace engine
