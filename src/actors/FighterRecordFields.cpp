/*
 * Binds the fields of the fighter's records, from its position and direction to its polar
 * movement, and registers the types by name. Each Fields function pairs a string with a member,
 * and RegisterFighterRecords pairs a string with a whole type. A new member therefore needs a line
 * in its record's Fields function, and a new record needs one in the register function.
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

// Bound names follow the members' own capitals, so `value` and `PositionBeforeAttack` differ in
// style on purpose of matching, not by rule.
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

// Has to run before one of these records is looked up by name.
void RegisterFighterRecords() {
    using engine::RecordTypes;
    RecordTypes::Register<PlayerRef>("PlayerRef");
    RecordTypes::Register<TransformRef>("TransformRef");
    RecordTypes::Register<Direction>("Direction");
    RecordTypes::Register<PolarCoordinates>("PolarCoordinates");
    RecordTypes::Register<Speed>("Speed");
    // Data that names this record must use exactly this spelling.
    RecordTypes::Register<Controllabe>("Controllabe");
    RecordTypes::Register<RotateFlag>("RotateFlag");
    RecordTypes::Register<SpecAnimFlag>("SpecAnimFlag");
    RecordTypes::Register<AddPolarEvent>("AddPolarEvent");
    RecordTypes::Register<MoveToStartPointFlag>("MoveToStartPointFlag");
}

}  // namespace game
