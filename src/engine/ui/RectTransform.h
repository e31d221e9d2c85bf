#pragma once
// Rect layout of a UI object inside its parent's rect: anchors (0..1 of the parent), pivot (0..1 of
// itself), size and position (reference units; the screen canvas scales them to the window).
// The canvas computes `rect` for every RectTransform under it each frame, before drawing and
// pointer routing.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};     // size beyond what the anchors span
    Vec2 anchoredPosition{0, 0};  // pivot's offset from the anchor point

    // Computed: x, y (bottom-left) and width, height, in canvas units (reference units for a
    // screen canvas, world units for a world canvas).
    Rect rect{};
    bool Contains(Vec2 canvasPoint) const {
        return canvasPoint.x >= rect.x && canvasPoint.x <= rect.x + rect.width && canvasPoint.y >= rect.y &&
               canvasPoint.y <= rect.y + rect.height;
    }
};

}  // namespace engine
