#include "enemies/EnemyAttackSystem.h"

#include "actors/EnemyActor.h"
#include "engine/animation/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/puppet/Puppet.h"

namespace game {

namespace {

constexpr float kTurnDegreesPerSecond = 45;
constexpr float kFacingThreshold = 0.6f;  // cosine of about 53 degrees
constexpr float kMiddleBandLow = 12;
constexpr float kMiddleBandHigh = 16;
constexpr float kReloadSpread = 0.3f;

}  // namespace

void EnemyAttackSystem::Run() {
    // The enemies' clocks stand still until the fighter can move (its orbit input runs only in play)
    // and after a loss.
    GameState state = _runtimeData->GameState;
    if (state == GameState::Before || state == GameState::PreStart || state == GameState::Lose) return;
    Launch();
    TurnAndCommit();
    Reload();
}

void EnemyAttackSystem::Launch() {
    for (auto [entity, enemy, attack] : *_attackFilter) {
        if (_world->Has<Delay>(entity)) continue;  // still winding up
        EnemyActor& actor = *enemy.value;
        actor.Puppet->pinWeight = 1;  // the body follows the strike tightly again
        actor.Animator->SetTrigger(ChooseStrike(entity, enemy));
        float mean = _staticData->EnemyDelayForAttack;
        _world->AddOrGet<ReloadTime>(entity).delayForAttack =
            engine::Random::Range(mean * (1 - kReloadSpread), mean * (1 + kReloadSpread));
        _world->Del<AttackEvent>(entity);
    }
}

std::string EnemyAttackSystem::ChooseStrike(ecs::Entity entity, Enemy& enemy) {
    float y = _runtimeData->PlayerPosition.y;
    bool middle = kMiddleBandLow < y && y < kMiddleBandHigh;
    if (!middle) return y > kMiddleBandHigh ? "HitUp" : "HitDown";  // exactly 16 is low, too
    // The middle strikes cycle; without its left hand the enemy has only the first two.
    int count = _world->Has<LeftHandCutFlag>(entity) ? 2 : 4;
    if (enemy.attackIndex >= count) enemy.attackIndex = 0;
    std::string trigger = engine::Format("Hit{0}", enemy.attackIndex);
    enemy.attackIndex += 1;
    engine::Log::Line(engine::Format("test {0}", enemy.attackIndex));
    return trigger;
}

void EnemyAttackSystem::TurnAndCommit() {
    engine::Vec3 fighter = _runtimeData->PlayerPosition;
    for (auto [entity, enemy, ready] : *_turnFilter) {
        if (_world->Has<Delay>(entity)) continue;
        EnemyActor& actor = *enemy.value;
        engine::Node& root = actor.node();
        engine::Vec3 at = root.Position();

        // Turned about the vertical only: the target has no tilt.
        engine::Quat target = engine::LookRotation({fighter.x - at.x, 0, fighter.z - at.z}, engine::kUp);
        root.SetRotation(engine::RotateTowards(root.Rotation(), target,
                                               kTurnDegreesPerSecond * engine::Time::DeltaTime()));
        actor.Animator->SetBool("Rotate", false);

        const engine::Vec3 direction = engine::NormalizedOrZero(fighter - at);
        if (engine::dot(direction, root.Forward()) > kFacingThreshold) {
            _world->AddOrGet<AttackEvent>(entity);
            _world->AddOrGet<Delay>(entity).time = _staticData->EnemyPreAttackWaitTime;
            actor.HitTargetCollider->node().SetPosition(fighter);
            // Off and straight on again: the warning and its sound start afresh at every commit, also
            // when the last blow has not put it away.
            actor.PreAttackFX->SetActive(false);
            actor.PreAttackFX->SetActive(true);
        }
    }
}

void EnemyAttackSystem::Reload() {
    for (auto [entity, enemy, reload] : *_reloadFilter) {
        if (reload.delayForAttack > 0)
            reload.delayForAttack -= engine::Time::DeltaTime();
        else
            _world->Del<ReloadTime>(entity);
    }
}

}  // namespace game
