#pragma once
// Drives a scroll view's content: value 0..1 (1 = top, as lists start at their top) moves
// `content` between its two end positions; dragging inside `viewport` (or on the bar) changes it.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"

namespace engine {

class Scrollbar : public Component {
    ENGINE_COMPONENT(Scrollbar)
public:
    ObjectRef content;    // object with a RectTransform that scrolls
    ObjectRef viewport;   // drag area
    float contentTravel = 0;   // canvas units between value 1 and value 0
    bool vertical = true;

    float value() const { return value_; }
    void SetValue(float v);    // clamps to 0..1 and moves the content
    void Update() override;

private:
    float value_ = 1;
    float baseOffset_ = 0;
    bool baseKnown_ = false;
    bool dragging_ = false;
    float dragStartPointer_ = 0, dragStartValue_ = 0;
};

}  // namespace engine
