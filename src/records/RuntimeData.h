#pragma once

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "records/GameState.h"

namespace game {

class Player;
class EnemyActor;

/// The mutable state of the level being played; made new at every level start.
struct RuntimeData {
    int Level = 0;
    game::GameState GameState = game::GameState::None;
    engine::Ref<game::Player> Player;
    engine::Vec3 PlayerPosition{0};
    int IndexEnemy = 0;
    engine::Ref<EnemyActor> CurrentEnemy;
    engine::Vec3 JoysticDirection{0};
    float LevelStartedTime = 0;
};

}  // namespace game
