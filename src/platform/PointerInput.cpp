#include "platform/PointerInput.h"

#include "engine/core/Input.h"

namespace render {

void PointerInput::BeginPoll() {
    changedThisPoll_ = false;
    if (held_.empty()) return;
    const Change next = held_.front();
    held_.pop_front();
    engine::Input::SetPointer(next.down, next.at);
    changedThisPoll_ = true;
}

// A second press or release in the same frame would undo the first unseen: it waits for a frame of its
// own.
void PointerInput::Press(bool down, engine::Vec2 at) {
    if (changedThisPoll_ || !held_.empty()) return held_.push_back({down, at});
    engine::Input::SetPointer(down, at);
    changedThisPoll_ = true;
}

void PointerInput::Move(engine::Vec2 at) {
    if (held_.empty())
        engine::Input::SetPointerPosition(at);
    else
        held_.back().at = at;
}

void PointerInput::Handle(const SDL_Event& event, engine::Vec2 windowSize, engine::Vec2 pixelSize) {
    const engine::Vec2 scale =
        windowSize.x > 0 && windowSize.y > 0 ? pixelSize / windowSize : engine::Vec2(1);
    // SDL's window y runs down from the top row; the engine's runs up from the bottom row.
    auto fromWindow = [&](float x, float y) {
        return engine::Vec2(x * scale.x, (windowSize.y - 1 - y) * scale.y);
    };
    auto fromTouch = [&](float x, float y) { return engine::Vec2(x * pixelSize.x, (1 - y) * pixelSize.y); };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as synthetic mouse events; the finger events already carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
            Press(mouseDown_,
                  fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return;
            Move(fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return;
        case SDL_FINGERDOWN:
            if (fingerDown_ || mouseDown_) return;
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            Press(true, fromTouch(event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            Move(fromTouch(event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERUP:
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            fingerDown_ = false;
            Press(false, fromTouch(event.tfinger.x, event.tfinger.y));
            return;
        default:
            return;
    }
}

}  // namespace render
