#include "player/PolarInputSystem.h"

#include "engine/core/Input.h"
#include "player/Smoothing.h"

namespace game {

void PolarInputSystem::Run() {
    if (_runtimeData->GameState != GameState::Playing) return;
    for (auto [entity, player, controllable] : *_filter) {
        Direction& direction = _world->AddOrGet<Direction>(entity);
        if (engine::Input::PointerHeld()) {
            direction.value = {_runtimeData->JoysticDirection.x, _runtimeData->JoysticDirection.y};
            _world->AddOrGet<Speed>(entity);
            if (_world->Has<FindPointEvent>(entity)) _world->Del<FindPointEvent>(entity);
        } else {
            // the fighter glides on while the steering dies away; only an attack launch parks it
            direction.value *= 1 - SmoothFraction(_staticData->FlySideSpeedDown);
            _world->AddOrGet<FindPointEvent>(entity);
        }
    }
}

}  // namespace game
