#pragma once
// A display-only bar: value clamped to [minValue, maxValue]; the fill child shows the fraction.
// With maxValue below minValue the range is empty and the value sits at minValue.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"

namespace engine {

class Slider : public Component {
    ENGINE_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    // Its RectTransform's anchorMax.x is set to the fraction (anchorMin.x stays as the data has it,
    // normally 0), so the fill spans that share of the bar.
    ObjectRef fill;
    Color fillColor{0.3f, 0.9f, 0.4f, 1};
    Color backColor{0, 0, 0, 0.5f};

    float value() const { return value_; }
    void SetValue(float v);
    void SetMaxValue(float v);  // re-clamps the value
    void SetMinValue(float v);
    float fraction() const;  // 0..1 of the range; 0 for an empty range

    float initialValue = 0;  // data: the starting value (clamped on creation)

    void Awake() override { SetValue(initialValue); }

  private:
    void ShowFill();
    float value_ = 0;
};

}  // namespace engine
