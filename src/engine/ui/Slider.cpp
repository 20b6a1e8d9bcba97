/*
 * Keeps a number within a range and maps the pointer's place along the bar to it. Presses and
 * drags go through DragTo to SetValue, so they are constrained and notify like a change from code.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include "engine/data/FieldBinder.h"

namespace engine {

float Slider::Constrain(float v) const {
    // The bounds may be given in reverse; std::clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float before = value();
    value_ = Constrain(v);
    // Compares constrained values: on a range of 0 to 1 at 1, setting 5 calls nobody.
    if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : (value() - minValue) / (maxValue - minValue);
}

void Slider::DragTo(Vec2 pointer) {
    if (!IsInteractable()) return;
    PixelRect r = rect().ScreenRect();
    float width = r.Size().x;
    float t = width > 0 ? std::clamp((pointer.x - r.min.x) / width, 0.0f, 1.0f) : 0;
    // With a range of 10 to 0, a quarter of the way along gives 7.5.
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Fields(FieldBinder& b) {
    Widget::Fields(b);
    b.Field("minValue", &Slider::minValue);
    b.Field("maxValue", &Slider::maxValue);
    b.Field("wholeNumbers", &Slider::wholeNumbers);
    b.Field("value", &Slider::value_);
}

}  // namespace engine
