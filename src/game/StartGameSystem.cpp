/*
 * Answers a start event by switching cameras, asking for the PreStart state and readying the
 * player. The event is deleted last, so each one starts the game once.
 */
#include "game/StartGameSystem.h"

#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "records/GameStateHelper.h"

namespace game {

void StartGameSystem::Run() {
    for (auto [entity, start] : *_filter) {
        _sceneData->CinetimaticCamera->SetActive(false);
        _sceneData->GameplayCamera->SetActive(true);
        GameStateHelper::ChangeState(*_world, GameState::PreStart);
        // Taken from the runtime record, which must be filled by now, since the filter leaves out
        // entities with a PlayerRef.
        Player& player = *_runtimeData->Player;
        _world->AddOrGet<Controllabe>(player.Entity);
        _world->AddOrGet<RotateFlag>(player.Entity);
        _world->AddOrGet<SpecAnimFlag>(player.Entity);
        player.Animator->SetTrigger("SpecAnim");
        player.Animator->SetBool("isSpecAnim", true);
        _world->Del<StartGameEvent>(entity);
    }
}

}  // namespace game
