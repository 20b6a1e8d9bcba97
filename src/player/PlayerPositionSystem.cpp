#include "player/PlayerPositionSystem.h"

#include "engine/core/Node.h"
#include "player/Player.h"

namespace game {

void PlayerPositionSystem::Run() {
    for (auto [entity, player] : *_filter) _runtimeData->PlayerPosition = player.value->node().Position();
}

}  // namespace game
