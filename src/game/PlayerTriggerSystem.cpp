/*
 * Removes trigger events from player entities without reacting to them.
 */
#include "game/PlayerTriggerSystem.h"

namespace game {

void PlayerTriggerSystem::Run() {
    for (auto [entity, player, trigger] : *_filter) _world->Del<OnTriggerEnter>(entity);
}

}  // namespace game
