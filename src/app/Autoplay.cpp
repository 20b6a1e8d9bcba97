#include "app/Autoplay.h"

#include <cmath>

#include "ecs/World.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "player/Player.h"
#include "records/Components.h"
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
    // Like a player: tap through an open combo window, and lift the finger once the aim holds a point.
    game::Player* player = runtime->Player.Get();
    ecs::World* world = player ? player->Entity.GetWorld() : nullptr;
    if (world && world->Has<game::ComboFlag>(player->Entity)) {
        engine::Input::SetPointer(frame % 12 == 0, centre_);
        return;
    }
    const bool aimed = world && world->Has<game::SetPointFlag>(player->Entity) &&
                       !world->Has<game::AttackFlag>(player->Entity);
    // Otherwise hold for two seconds sweeping sideways and up and down, then lift for half a second.
    long phase = frame % 150;
    if (aimed || phase >= 120) {
        engine::Input::SetPointer(false, centre_);
        return;
    }
    float t = static_cast<float>(phase) / 120.0f;
    engine::Vec2 offset{std::sin(t * 6.2831853f) * 110.0f, std::cos(t * 3.14159265f) * 80.0f};
    engine::Input::SetPointer(true, centre_ + (phase == 0 ? engine::Vec2(0) : offset));
}

}  // namespace app
