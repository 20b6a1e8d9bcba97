#pragma once

#include "records/Refs.h"

namespace game {

/// Marks an enemy's entity; `attackIndex` is the position in its cycle of attack animations.
struct Enemy {
    RefTo<EnemyActor> value;
    int attackIndex;
    static void Fields(engine::FieldBinder& b);
};

/// The enemy is an active opponent.
struct ReadyFlag {};

/// Seconds left of the enemy's wind-up before it strikes.
struct Delay {
    float time;
    static void Fields(engine::FieldBinder& b);
};

/// The attack point the fighter attacks or attacked last.
struct AttackInProgress {
    RefTo<Point> value;
    static void Fields(engine::FieldBinder& b);
};

/// Health to take from the attacked point.
struct HitEvent {
    float damage;
    static void Fields(engine::FieldBinder& b);
};

struct FootCutFlag {};

struct LeftHandCutFlag {};

/// Marks an attack point's entity.
struct PointRef {
    RefTo<Point> value;
    static void Fields(engine::FieldBinder& b);
};

/// This attack point is the chosen one; cleared by the one-frame removal.
struct SetPointEvent {};

}  // namespace game
