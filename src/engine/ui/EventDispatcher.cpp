#include "engine/ui/EventDispatcher.h"

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/ui/UiModule.h"

namespace engine {

EventDispatcher* EventDispatcher::Current() {
    App* app = App::TryCurrent();
    UiModule* ui = app ? app->Find<UiModule>() : nullptr;
    return ui ? ui->CurrentDispatcher() : nullptr;
}

void EventDispatcher::Process() {
    UiModule* ui = ui_.Get();
    if (!ui) return;
    PointerEvent event{Input::PointerPosition(), pressPosition_};
    Widget* pressed = pressed_.Get();
    if (pressed && !pressed->IsActiveAndEnabled()) pressed_ = nullptr, pressed = nullptr;

    // 1. a press goes to the handler of the topmost widget under the pointer
    if (Input::PointerPressed()) {
        pressPosition_ = event.pressPosition = event.position;
        pressed = ui->HandlerAt(event.position);
        pressed_ = Ref<Widget>(pressed);
        if (pressed) RunHook(*pressed, [&] { pressed->OnPointerDown(event); });
        return;
    }
    if (!pressed) return;
    // 2. a held press drags; a release ends it and clicks when it ends over the same widget
    if (Input::PointerHeld()) {
        RunHook(*pressed, [&] { pressed->OnDrag(event); });
    } else {
        pressed_ = nullptr;
        RunHook(*pressed, [&] { pressed->OnPointerUp(event); });
        if (ui->HandlerAt(event.position) == pressed)
            RunHook(*pressed, [&] { pressed->OnPointerClick(event); });
    }
}

void EventDispatcher::OnEnable() {
    ui_.Join(*this);
}

void EventDispatcher::OnDisable() {
    if (Widget* w = pressed_.Get()) w->OnPointerUp({Input::PointerPosition(), pressPosition_});
    pressed_ = nullptr;
    ui_.Leave(*this);
}

}  // namespace engine
