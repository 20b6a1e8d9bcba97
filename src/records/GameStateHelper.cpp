/*
 * Queues a state change as an event entity; the current state is untouched here.
 */
#include "records/GameStateHelper.h"

#include "records/GameFlow.h"

namespace game {

void GameStateHelper::ChangeState(ecs::World& world, GameState gameState) {
    world.AddOrGet<ChangeStateEvent>(world.NewEntity()).NewGameState = gameState;
}

}  // namespace game
