#pragma once

#include "engine/core/BehaviourType.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Widget.h"

namespace engine {

/// A pressable rectangle: a press and a release on it click it once, if it is interactable; with
/// clickOnPress the press alone clicks it.
class Button : public Widget {
  public:
    /// Designer fields: the widget's, "clickOnPress" and "onClick", an event list called on every
    /// click after the listeners added before it.
    static void Fields(FieldBinder& b);
    static void Methods(MethodTable<Button>& t);

    Listeners<> onClick;
    /// Clicks as the press lands: a control whose click changes what the rest of that press means
    /// (a pause, which must come before the game sees the finger).
    bool clickOnPress = false;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    /// Clicks from code, as the pointer would (nothing happens when not interactable or not active).
    void Click();
};

}  // namespace engine
