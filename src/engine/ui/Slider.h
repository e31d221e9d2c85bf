#pragma once
// A display-only bar: value clamped to [minValue, maxValue]; the fill child shows the fraction.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"

namespace engine {

class Slider : public Component {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    ObjectRef fill;   // its RectTransform's width follows the fraction
    Color fillColor{0.3f, 0.9f, 0.4f, 1};
    Color backColor{0, 0, 0, 0.5f};

    float value() const { return value_; }
    void SetValue(float v);
    void SetMaxValue(float v);  // re-clamps the value
    void SetMinValue(float v);
    float fraction() const;

    float initialValue = 0;  // data: the starting value

    void Awake() override { SetValue(initialValue); }

private:
    float value_ = 0;
};

}  // namespace engine
