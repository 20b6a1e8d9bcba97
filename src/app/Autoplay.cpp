#include "app/Autoplay.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "records/RuntimeData.h"

namespace app {

void Autoplay::Drive(long frame) {
    centre_ = {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    auto* runtime = engine::Registry::Get<game::RuntimeData>();
    game::GameState state = runtime ? runtime->GameState : game::GameState::None;

    // Menus and the intro: a short tap every half second.
    if (state != game::GameState::Playing) {
        engine::Input::SetPointer(frame % 30 == 0, centre_);
        return;
    }
    // Play: hold for two seconds sweeping sideways and up and down, then lift for half a second.
    long phase = frame % 150;
    if (phase >= 120) {
        engine::Input::SetPointer(false, centre_);
        return;
    }
    float t = static_cast<float>(phase) / 120.0f;
    engine::Vec2 offset{std::sin(t * 6.2831853f) * 110.0f, std::cos(t * 3.14159265f) * 80.0f};
    engine::Input::SetPointer(true, centre_ + (phase == 0 ? engine::Vec2(0) : offset));
}

}  // namespace app
