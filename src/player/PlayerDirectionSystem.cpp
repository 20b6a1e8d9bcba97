#include "player/PlayerDirectionSystem.h"

#include "player/Smoothing.h"

namespace game {

void PlayerDirectionSystem::Run() {
    for (auto [entity, player, transform] : *_filter) {
        // The raw joystick, not the steering: the animation answers the finger even while locked.
        engine::Vec3 goal = _runtimeData->JoysticDirection;
        bool flying = _world->Has<MoveToStartPointFlag>(entity) && !_world->Has<ReloadTime>(entity);
        if (flying || _world->Has<MoveFlag>(entity)) goal = {0, 1, goal.z};
        transform.smoothDirection +=
            (goal - transform.smoothDirection) * SmoothFraction(_staticData->AnimationSmoothSpeed);
    }
}

}  // namespace game
