#pragma once

#include "ecs/World.h"
#include "records/GameState.h"

namespace game {

class GameStateHelper {
  public:
    /// The one way to ask for a new game state: a new entity carrying ChangeStateEvent, applied by
    /// the state-change step of the pipeline.
    static void ChangeState(ecs::World& world, GameState gameState);
};

}  // namespace game
