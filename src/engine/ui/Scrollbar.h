#pragma once
// Drives a scroll view's content. The value runs 0..1 and moves `content`'s anchoredPosition along
// the bar's axis, away from the position the content has in the data (its start):
//   vertical:   1 = start (lists begin at their top); at v the content sits (1 − v) × contentTravel
//               higher, so lower items come into view;
//   horizontal: 0 = start (left); at v the content sits v × contentTravel further left.
// Dragging with the pointer that went down inside `viewport` (or on the bar itself) moves the
// content with the pointer; the value follows and stays clamped. The mouse wheel over either moves
// the content `wheelStep` canvas units a notch (up the list when turned away from the player). Rects are the
// RectTransforms' as computed by the canvas for this frame; pointer pixels are converted through the object's
// Canvas.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"

namespace engine {

class Scrollbar : public Component {
    ENGINE_COMPONENT(Scrollbar)
  public:
    ObjectRef content;   // object with a RectTransform that scrolls
    ObjectRef viewport;  // drag area
    // Canvas units between the two ends; 0 or less: as far as the content's rect reaches past the
    // viewport's (as laid out in the last frame), so a list that grows or a window that changes
    // shape keeps the ends right.
    float contentTravel = 0;
    float travel() const;
    bool vertical = true;
    float wheelStep = 80;

    float value() const { return value_; }
    void SetValue(float v);  // clamps to 0..1 and moves the content
    // Scrolls just far enough that `item` (a canvas rect inside the content, as last laid out)
    // lies inside the viewport, as far as the travel allows (keys moving a focus down a list).
    void Reveal(const Rect& item);
    void Awake() override;
    void Update() override;

  private:
    void MoveContent();
    bool PointerOn(const ObjectRef& area, Vec2 canvasPoint) const;
    float value_ = 1;  // data "value": the starting position
    Vec2 base_{};      // content's data position (the start)
    bool baseKnown_ = false;
    bool dragging_ = false;
    bool dragOnBar_ = false;
    float dragStartPointer_ = 0, dragStartValue_ = 0;
};

}  // namespace engine
