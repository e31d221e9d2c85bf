/*
 * Keeps a number inside a range and shows it as a bar. The setters end in SetValue, which clamps,
 * stores and then has ShowFill copy the fraction into the fill's anchor.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float v) {
    if (v > maxValue) v = maxValue;
    if (v < minValue) v = minValue;  // last, so an empty range (max < min) rests at min
    value_ = v;
    ShowFill();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    // Setting the current value again pulls it inside the new limit and refreshes the fill, whose
    // fraction depends on the range too.
    SetValue(value_);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    SetValue(value_);
}

float Slider::fraction() const {
    const float span = maxValue - minValue;
    // The negated test also catches a NaN span. With a range of 10 to 30, value 15 gives 5 / 20 =
    // 0.25.
    if (!(span > 0)) return 0;
    return (value_ - minValue) / span;
}

void Slider::ShowFill() {
    if (GameObject* f = fill.get())
        if (auto* rt = f->GetComponent<RectTransform>()) rt->anchorMax.x = fraction();
}

const ClassInfo& Slider::Describe() {
    static const ClassInfo info = ClassBuilder<Slider>("Slider")
                                      .Field<&Slider::minValue>("minValue")
                                      .Field<&Slider::maxValue>("maxValue")
                                      .Field<&Slider::initialValue>("initialValue")
                                      .Field<&Slider::fill>("fill")
                                      .Field<&Slider::fillColor>("fillColor")
                                      .Field<&Slider::backColor>("backColor")
                                      .Op<&Slider::SetValue>("SetValue")
                                      .Op<&Slider::SetMaxValue>("SetMaxValue")
                                      .Op<&Slider::SetMinValue>("SetMinValue")
                                      .Build();
    return info;
}

}  // namespace engine
