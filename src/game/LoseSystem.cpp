#include "game/LoseSystem.h"

namespace game {

void LoseSystem::Run() {
    if (_runtimeData->GameState == GameState::Lose) return;  // a LoseEvent raised after the loss stays put
    for (auto [entity, player, lose] : *_filter) {
        _world->AddOrGet<ChangeStateEvent>(_world->NewEntity()).NewGameState = GameState::Lose;
        _world->Del<LoseEvent>(entity);
    }
}

}  // namespace game
