#pragma once

#include "engine/core/BehaviourType.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Widget.h"

namespace engine {

/// A pressable rectangle: a press and a release on it click it once, if it is interactable.
class Button : public Widget {
  public:
    /// Designer fields: the widget's and "onClick", an event list called on every click after the
    /// listeners added before it.
    static void Fields(FieldBinder& b);
    static void Methods(MethodTable<Button>& t);

    Listeners<> onClick;

    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;
    /// Clicks from code, as the pointer would (nothing happens when not interactable or not active).
    void Click();
};

}  // namespace engine
