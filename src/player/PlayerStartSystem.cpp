/*
 * Trades the fighter's StartGameEvent for an AddPolarEvent, so one start is handled once.
 */
#include "player/PlayerStartSystem.h"

namespace game {

void PlayerStartSystem::Run() {
    for (auto [entity, player, start] : *_filter) {
        _world->AddOrGet<AddPolarEvent>(entity);
        _world->Del<StartGameEvent>(entity);
    }
}

}  // namespace game
