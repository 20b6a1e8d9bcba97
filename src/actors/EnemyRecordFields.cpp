/*
 * Binds the fields of the enemy's records and registers the record types by name. The strings are
 * what the binder and the registry receive, so renaming a member or type in C++ leaves its bound
 * name unchanged until the string is edited too.
 */
#include "actors/RecordFields.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/data/RecordTypes.h"
#include "engine/physics/Collider.h"
#include "records/Components.h"

namespace game {

using engine::FieldBinder;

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

// Has to run before one of these records is looked up by name. ReadyFlag and the two cut flags are
// registered alongside the records that carry values.
void RegisterEnemyRecords() {
    using engine::RecordTypes;
    RecordTypes::Register<Enemy>("Enemy");
    RecordTypes::Register<ReadyFlag>("ReadyFlag");
    RecordTypes::Register<Delay>("Delay");
    RecordTypes::Register<AttackInProgress>("AttackInProgress");
    RecordTypes::Register<HitEvent>("HitEvent");
    RecordTypes::Register<FootCutFlag>("FootCutFlag");
    RecordTypes::Register<LeftHandCutFlag>("LeftHandCutFlag");
    RecordTypes::Register<PointRef>("PointRef");
    RecordTypes::Register<SetPointEvent>("SetPointEvent");
}

}  // namespace game
