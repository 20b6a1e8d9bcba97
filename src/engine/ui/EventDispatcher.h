#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {

class UiModule;

/// Routes the primary pointer to the UI. One dispatcher is current at a time: the one enabled last
/// that is still enabled. Each frame, before physics and Update (the UiModule's early update), the
/// current one gives a press to the topmost widget under the pointer (or the first widget above it
/// that handles presses), drags it while held, and on release ends it and clicks it when the pointer is
/// still over it. Without a current dispatcher the UI takes no input.
class EventDispatcher : public Behaviour {
  public:
    /// The current dispatcher, or null.
    static EventDispatcher* Current();

    /// The widget holding the press, or null.
    Widget* Pressed() const { return pressed_.Get(); }
    /// Routes this frame's pointer state (called once per frame by the UiModule).
    void Process();

    void OnEnable() override;
    void OnDisable() override;

  private:
    ModuleLink<UiModule> ui_;
    Ref<Widget> pressed_;
    Vec2 pressPosition_{0};
};

}  // namespace engine
