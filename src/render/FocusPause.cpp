/*
 * Stops the game clock when SDL reports the window or app out of use and restarts it on return.
 */
#include "render/FocusPause.h"

#include "engine/core/Time.h"

namespace render {

void FocusPause::Handle(const SDL_Event& event) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND) return Pause();
    if (event.type == SDL_APP_DIDENTERFOREGROUND) return Resume();
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // in a browser: the tab hidden
            return Pause();
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            return Resume();
        default:
            return;
    }
}

void FocusPause::Pause() {
    // One loss of the window can send several of these events; without this return the second
    // would store the scale 0, and Resume would leave the game stopped.
    if (paused_) return;
    paused_ = true;
    scale_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
}

void FocusPause::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine::Time::SetTimeScale(scale_);
}

}  // namespace render
