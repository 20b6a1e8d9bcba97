/*
 * Binds the fields of the contact and shake records and registers them by name together with the
 * death and vignette records.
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

// Player::OnTriggerEnter puts this record on the fighter's entity, with the collider it touched as
// `value`.
void OnTriggerEnter::Fields(FieldBinder& b) {
    b.Field("value", &OnTriggerEnter::value);
}

void ShakeEvent::Fields(FieldBinder& b) {
    b.Field("time", &ShakeEvent::time);
    b.Field("stress", &ShakeEvent::stress);
}

void ShakeFlag::Fields(FieldBinder& b) {
    b.Field("time", &ShakeFlag::time);
    b.Field("trauma", &ShakeFlag::trauma);
}

// Has to run before one of these records is looked up by name.
void RegisterHitRecords() {
    using engine::RecordTypes;
    RecordTypes::Register<OnTriggerEnter>("OnTriggerEnter");
    RecordTypes::Register<DeadEvent>("DeadEvent");
    RecordTypes::Register<DeadFlag>("DeadFlag");
    RecordTypes::Register<VignetteFlag>("VignetteFlag");
    RecordTypes::Register<ShakeEvent>("ShakeEvent");
    RecordTypes::Register<ShakeFlag>("ShakeFlag");
}

}  // namespace game
