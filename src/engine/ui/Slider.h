#pragma once

#include "engine/ui/Listeners.h"
#include "engine/ui/Widget.h"

namespace engine {

class FieldBinder;

/// A horizontal bar showing a value between minValue (left) and maxValue (right); the pointer drags it.
class Slider : public Widget {
  public:
    static void Fields(FieldBinder& b);
    float minValue = 0;
    float maxValue = 1;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    /// Called with the new value when SetValue or the pointer changes it.
    Listeners<float> onValueChanged;

    /// The value, clamped to [minValue, maxValue] (and rounded with wholeNumbers) as the range is now.
    float value() const { return Constrain(value_); }
    /// Clamps and rounds `v`, stores it and calls onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Constrain(v); }
    /// Where the value lies in the range, 0 at minValue to 1 at maxValue (0 for an empty range).
    float normalizedValue() const;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { DragTo(e.position); }
    void OnDrag(const PointerEvent& e) override { DragTo(e.position); }

  private:
    float Constrain(float v) const;
    void DragTo(Vec2 pointer);

    float value_ = 0;
};

}  // namespace engine
