#include "player/PlayerFlySinSystem.h"

#include <cmath>

#include "actors/Player.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace game {

void PlayerFlySinSystem::Run() {
    for (auto [entity, player] : *_filter) {
        engine::Node& view = *player.value->ViewTransform;
        engine::Vec3 local = view.LocalPosition();
        // game time, so the bob runs on smoothly across flights, orbits and attacks
        local.y = _staticData->FlySinPower * std::sin(engine::Time::GameTime() * _staticData->FlySinSpeed);
        view.SetLocalPosition(local);
    }
}

}  // namespace game
