/*
 * Turns a win event into a state change request, then removes the event.
 */
#include "game/WinSystem.h"

namespace game {

void WinSystem::Run() {
    for (auto [entity, win] : *_filter) {
        _world->AddOrGet<ChangeStateEvent>(entity).NewGameState = GameState::Win;
        _world->Del<WinEvent>(entity);
    }
}

}  // namespace game
