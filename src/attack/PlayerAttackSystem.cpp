/*
 * Resolves a strike for a player entity that holds AttackEvent and a chosen point and is not in
 * Wait. It puts the hit on the enemy's entity, switches effects and animations over, then strips
 * the attack's components from the player so that the strike lands once.
 */
#include "attack/PlayerAttackSystem.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "records/EnemyComponents.h"

namespace game {

void PlayerAttackSystem::Run() {
    for (auto [entity, ref, transform, chosen, attack] : *_filterPlayer) {
        Player& player = *ref.value;
        // Copied out, because the SetPointFlag it comes from is deleted below while the point
        // itself is needed until then.
        const RefTo<Point> point = chosen.point;
        EnemyActor& enemy = *point->Actor;

        enemy.Animator->speed = 1;  // the dash's slow-down ends
        // The damage is assigned, not added: a HitEvent already on the enemy is overwritten.
        _world->AddOrGet<HitEvent>(enemy.Entity).damage = _staticData->Damage;
        if (point->PointType == PointType::Foot) enemy.Animator->SetBool("HitFoot", true);
        _sceneData->AnimeFX->Stop();
        player.StartAttackFX->Stop();
        player.InvertDashFX->Play();
        player.Animator->speed = 1;
        player.Animator->SetTrigger("Backflip");

        _world->Del<ComboFlag>(entity);
        _world->Del<ComboAttackEvent>(entity);
        _world->AddOrGet<AttackInProgress>(enemy.Entity).value = point;
        _world->Del<AttackReadyFlag>(entity);
        _world->Del<AttackEvent>(entity);
        // The filter requires both SetPointFlag and AttackEvent, so the player leaves it here;
        // without the flag, the grab and aim lines also go off when their systems next run.
        _world->Del<SetPointFlag>(entity);
    }
}

}  // namespace game
