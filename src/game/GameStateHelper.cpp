/*
 * Requests a state change as an event on a new entity, which ChangeStateSystem applies when it
 * runs.
 */
#include "game/GameStateHelper.h"

#include "game/components/GameFlow.h"

namespace game {

void GameStateHelper::ChangeState(ecs::World& world, GameState gameState) {
    world.Get<ChangeStateEvent>(world.NewEntity()).NewGameState = gameState;
}

}  // namespace game
