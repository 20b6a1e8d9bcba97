/*
 * Copies the fighter's root position into the shared runtime data on every run.
 */
#include "player/PlayerPositionSystem.h"

#include "actors/Player.h"
#include "engine/core/Node.h"

namespace game {

void PlayerPositionSystem::Run() {
    for (auto [entity, player] : *_filter) _runtimeData->PlayerPosition = player.value->node().Position();
}

}  // namespace game
