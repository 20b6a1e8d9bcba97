#pragma once

#include "engine/math/Types.h"
#include "records/Refs.h"

namespace game {

// The player's entity: values.

/// Marks the player's entity and points back to the fighter.
struct PlayerRef {
    RefTo<Player> value;
    engine::Vec3 PositionBeforeAttack;
    static void Fields(engine::FieldBinder& b);
};

struct TransformRef {
    engine::Vec3 startPosition;
    engine::Vec3 preAttackPosition;  // where the last attack was launched; end of the return flight
    engine::Vec3 smoothDirection;    // smoothed steering vector that drives the fighter's animation
    static void Fields(engine::FieldBinder& b);
};

/// Steering vector: x along the orbit, y up or down.
struct Direction {
    engine::Vec2 value;
    static void Fields(engine::FieldBinder& b);
};

/// The fighter's orbit around the current enemy; Angle in degrees.
struct PolarCoordinates {
    engine::Vec3 Center;
    float MaxHeight;
    float MinHeight;
    float Radius;
    float Y;
    float Angle;
    static void Fields(engine::FieldBinder& b);
};

/// Present while the orbit position is driven by the steering vector.
struct Speed {
    float speed;
    static void Fields(engine::FieldBinder& b);
};

// The player's entity: states and messages.

struct Controllabe {};

struct RotateFlag {};

/// The fighter's intro animation is playing.
struct SpecAnimFlag {};

struct AddPolarEvent {};

/// Flight to the current enemy's start point; ends once `time` reaches 1.
struct MoveToStartPointFlag {
    engine::Vec3 start;
    float speed;
    float time;
    static void Fields(engine::FieldBinder& b);
};

/// The finger has been lifted: launch an attack at the chosen point, if any.
struct FindPointEvent {};

/// The attack point the fighter has chosen.
struct SetPointFlag {
    RefTo<Point> point;
    static void Fields(engine::FieldBinder& b);
};

/// From the launch of an attack until the fighter is back.
struct AttackFlag {};

/// Seconds left before the dash begins.
struct PreAttackDelay {
    float time;
    static void Fields(engine::FieldBinder& b);
};

/// Wind-up and dash at the chosen point; the dash ends once `time` reaches 1.
struct MoveFlag {
    float Speed;
    float Acceleration;
    float time;
    static void Fields(engine::FieldBinder& b);
};

/// The dash has gone far enough for the strike.
struct AttackReadyFlag {};

/// On the player's entity: strike now. On an enemy's entity: the enemy starts an attack.
struct AttackEvent {};

/// Return flight from the strike; ends once `time` reaches 1.
struct MoveToPreAttackPointFlag {
    engine::Vec3 startPoint;
    float time;
    RefTo<Point> point;
    static void Fields(engine::FieldBinder& b);
};

/// Seconds left.
struct Wait {
    float time;
    static void Fields(engine::FieldBinder& b);
};

struct ComboFlag {
    int comboCount;
    RefTo<Point> point;
    static void Fields(engine::FieldBinder& b);
};

/// A tap while a combo is open.
struct ComboAttackEvent {};

/// The fighter, or an enemy, has been killed.
struct DeadEvent {};

/// The entity is dead; never deleted.
struct DeadFlag {};

/// A collision volume entered the fighter's trigger volume.
struct OnTriggerEnter {
    RefTo<engine::Collider> value;
    static void Fields(engine::FieldBinder& b);
};

/// The fighter is inside a vignette zone.
struct VignetteFlag {};

/// Seconds left of a reload (the fighter's after a hand-over; an enemy's before it may turn to attack).
struct ReloadTime {
    float delayForAttack;
    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
