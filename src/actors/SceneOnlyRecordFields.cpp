/*
 * Binds and registers the records that are kept for scene files alone. Each Fields method ties a
 * record's members to their names in the data, and RegisterSceneOnlyRecords then makes the record
 * types known by name.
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

void RegisterSceneOnlyRecords() {
    using engine::RecordTypes;
    // The string is the name a scene file lists the record under, so changing or dropping one
    // affects the files that still use it, even though no system does.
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
