#include "game/ComponentTypes.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/data/RecordTypes.h"
#include "engine/physics/Collider.h"
#include "records/Components.h"

// The component records' fields are listed here, beside the gameplay types their references point to,
// which the records layer cannot see.

namespace game {

using engine::FieldBinder;

void ChangeStateEvent::Fields(FieldBinder& b) {
    b.Field("NewGameState", &ChangeStateEvent::NewGameState,
            {"None", "Before", "PreStart", "Playing", "Win", "Lose"});
}

void PlayerRef::Fields(FieldBinder& b) {
    b.Field("value", &PlayerRef::value);
    b.Field("PositionBeforeAttack", &PlayerRef::PositionBeforeAttack);
}

void TransformRef::Fields(FieldBinder& b) {
    b.Field("startPosition", &TransformRef::startPosition);
    b.Field("preAttackPosition", &TransformRef::preAttackPosition);
    b.Field("smoothDirection", &TransformRef::smoothDirection);
}

void Direction::Fields(FieldBinder& b) {
    b.Field("value", &Direction::value);
}

void PolarCoordinates::Fields(FieldBinder& b) {
    b.Field("Center", &PolarCoordinates::Center);
    b.Field("MaxHeight", &PolarCoordinates::MaxHeight);
    b.Field("MinHeight", &PolarCoordinates::MinHeight);
    b.Field("Radius", &PolarCoordinates::Radius);
    b.Field("Y", &PolarCoordinates::Y);
    b.Field("Angle", &PolarCoordinates::Angle);
}

void Speed::Fields(FieldBinder& b) {
    b.Field("speed", &Speed::speed);
}

void MoveToStartPointFlag::Fields(FieldBinder& b) {
    b.Field("start", &MoveToStartPointFlag::start);
    b.Field("speed", &MoveToStartPointFlag::speed);
    b.Field("time", &MoveToStartPointFlag::time);
}

void SetPointFlag::Fields(FieldBinder& b) {
    b.Field("point", &SetPointFlag::point);
}

void PreAttackDelay::Fields(FieldBinder& b) {
    b.Field("time", &PreAttackDelay::time);
}

void MoveFlag::Fields(FieldBinder& b) {
    b.Field("Speed", &MoveFlag::Speed);
    b.Field("Acceleration", &MoveFlag::Acceleration);
    b.Field("time", &MoveFlag::time);
}

void MoveToPreAttackPointFlag::Fields(FieldBinder& b) {
    b.Field("startPoint", &MoveToPreAttackPointFlag::startPoint);
    b.Field("time", &MoveToPreAttackPointFlag::time);
    b.Field("point", &MoveToPreAttackPointFlag::point);
}

void Wait::Fields(FieldBinder& b) {
    b.Field("time", &Wait::time);
}

void ComboFlag::Fields(FieldBinder& b) {
    b.Field("comboCount", &ComboFlag::comboCount);
    b.Field("point", &ComboFlag::point);
}

void OnTriggerEnter::Fields(FieldBinder& b) {
    b.Field("value", &OnTriggerEnter::value);
}

void ReloadTime::Fields(FieldBinder& b) {
    b.Field("delayForAttack", &ReloadTime::delayForAttack);
}

void Enemy::Fields(FieldBinder& b) {
    b.Field("value", &Enemy::value);
    b.Field("attackIndex", &Enemy::attackIndex);
}

void Delay::Fields(FieldBinder& b) {
    b.Field("time", &Delay::time);
}

void AttackInProgress::Fields(FieldBinder& b) {
    b.Field("value", &AttackInProgress::value);
}

void HitEvent::Fields(FieldBinder& b) {
    b.Field("damage", &HitEvent::damage);
}

void PointRef::Fields(FieldBinder& b) {
    b.Field("value", &PointRef::value);
}

void ShakeEvent::Fields(FieldBinder& b) {
    b.Field("time", &ShakeEvent::time);
    b.Field("stress", &ShakeEvent::stress);
}

void ShakeFlag::Fields(FieldBinder& b) {
    b.Field("time", &ShakeFlag::time);
    b.Field("trauma", &ShakeFlag::trauma);
}

void AnimatorRef::Fields(FieldBinder& b) {
    b.Field("value", &AnimatorRef::value);
}

void Damage::Fields(FieldBinder& b) {
    b.Field("value", &Damage::value);
}

void Health::Fields(FieldBinder& b) {
    b.Field("value", &Health::value);
}

void Points::Fields(FieldBinder& b) {
    b.Field("values", &Points::values);
}

void TargetPlayer::Fields(FieldBinder& b) {
    b.Field("Position", &TargetPlayer::Position);
}

void RegisterComponentTypes() {
    using engine::RecordTypes;
    // Game flow.
    RecordTypes::Register<ChangeStateEvent>("ChangeStateEvent");
    RecordTypes::Register<StartGameEvent>("StartGameEvent");
    RecordTypes::Register<WinEvent>("WinEvent");
    RecordTypes::Register<LoseEvent>("LoseEvent");
    RecordTypes::Register<NextEnemyEvent>("NextEnemyEvent");
    RecordTypes::Register<UpdateCurrentEnemyEvent>("UpdateCurrentEnemyEvent");
    // The player's entity.
    RecordTypes::Register<PlayerRef>("PlayerRef");
    RecordTypes::Register<TransformRef>("TransformRef");
    RecordTypes::Register<Direction>("Direction");
    RecordTypes::Register<PolarCoordinates>("PolarCoordinates");
    RecordTypes::Register<Speed>("Speed");
    RecordTypes::Register<Controllabe>("Controllabe");
    RecordTypes::Register<RotateFlag>("RotateFlag");
    RecordTypes::Register<SpecAnimFlag>("SpecAnimFlag");
    RecordTypes::Register<AddPolarEvent>("AddPolarEvent");
    RecordTypes::Register<MoveToStartPointFlag>("MoveToStartPointFlag");
    RecordTypes::Register<FindPointEvent>("FindPointEvent");
    RecordTypes::Register<SetPointFlag>("SetPointFlag");
    RecordTypes::Register<AttackFlag>("AttackFlag");
    RecordTypes::Register<PreAttackDelay>("PreAttackDelay");
    RecordTypes::Register<MoveFlag>("MoveFlag");
    RecordTypes::Register<AttackReadyFlag>("AttackReadyFlag");
    RecordTypes::Register<AttackEvent>("AttackEvent");
    RecordTypes::Register<MoveToPreAttackPointFlag>("MoveToPreAttackPointFlag");
    RecordTypes::Register<Wait>("Wait");
    RecordTypes::Register<ComboFlag>("ComboFlag");
    RecordTypes::Register<ComboAttackEvent>("ComboAttackEvent");
    RecordTypes::Register<DeadEvent>("DeadEvent");
    RecordTypes::Register<DeadFlag>("DeadFlag");
    RecordTypes::Register<OnTriggerEnter>("OnTriggerEnter");
    RecordTypes::Register<VignetteFlag>("VignetteFlag");
    RecordTypes::Register<ReloadTime>("ReloadTime");
    // Enemies and attack points.
    RecordTypes::Register<Enemy>("Enemy");
    RecordTypes::Register<ReadyFlag>("ReadyFlag");
    RecordTypes::Register<Delay>("Delay");
    RecordTypes::Register<AttackInProgress>("AttackInProgress");
    RecordTypes::Register<HitEvent>("HitEvent");
    RecordTypes::Register<FootCutFlag>("FootCutFlag");
    RecordTypes::Register<LeftHandCutFlag>("LeftHandCutFlag");
    RecordTypes::Register<PointRef>("PointRef");
    RecordTypes::Register<SetPointEvent>("SetPointEvent");
    // Camera feedback.
    RecordTypes::Register<ShakeEvent>("ShakeEvent");
    RecordTypes::Register<ShakeFlag>("ShakeFlag");
    // Declared and not used by the game; scenes may still list them.
    RecordTypes::Register<AnimatorRef>("AnimatorRef");
    RecordTypes::Register<AttackActionEvent>("AttackActionEvent");
    RecordTypes::Register<AttackTime>("AttackTime");
    RecordTypes::Register<Block>("Block");
    RecordTypes::Register<Damage>("Damage");
    RecordTypes::Register<Health>("Health");
    RecordTypes::Register<Init>("Init");
    RecordTypes::Register<Points>("Points");
    RecordTypes::Register<TargetPlayer>("TargetPlayer");
}

}  // namespace game
