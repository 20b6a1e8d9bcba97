#pragma once

#include "records/GameState.h"

namespace engine {
class FieldBinder;
}

namespace game {

/// Request to switch the game state; applied by the state-change step.
struct ChangeStateEvent {
    GameState NewGameState;
    static void Fields(engine::FieldBinder& b);
};

/// On an entity without PlayerRef: the first tap starts the level. On the player's entity: the intro ended.
struct StartGameEvent {};

/// The last enemy is dead.
struct WinEvent {};

/// The fighter is dead.
struct LoseEvent {};

/// An enemy has died; hand over to the next one.
struct NextEnemyEvent {};

struct UpdateCurrentEnemyEvent {};

}  // namespace game
