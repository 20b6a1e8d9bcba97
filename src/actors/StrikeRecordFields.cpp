/*
 * Binds and registers the records that carry the fighter's attack chain. The Fields methods name
 * the data held by a step, such as its point, timer or speed, and RegisterStrikeRecords makes the
 * types known by name to the record loader. Both kinds of name are strings that have to match the
 * data, independently of the C++ identifiers.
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

// Both the starting position and the time are bound along with the point, so a record can be
// described part of the way through its move.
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

void ReloadTime::Fields(FieldBinder& b) {
    b.Field("delayForAttack", &ReloadTime::delayForAttack);
}

void RegisterStrikeRecords() {
    using engine::RecordTypes;
    // A new record of the attack chain needs its own line here; defining its Fields method does
    // not register it.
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
    RecordTypes::Register<ReloadTime>("ReloadTime");
}

}  // namespace game
