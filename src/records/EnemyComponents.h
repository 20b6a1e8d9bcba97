#pragma once

#include "records/Refs.h"

namespace game {

/// Marks an enemy's entity; `attackIndex` is the position in its cycle of attack animations.
struct Enemy {
    RefTo<EnemyActor> value;
    int attackIndex;
};

/// The enemy is an active opponent.
struct ReadyFlag {};

/// Seconds left of the enemy's wind-up before it strikes.
struct Delay {
    float time;
};

/// The attack point the fighter attacks or attacked last.
struct AttackInProgress {
    RefTo<Point> value;
};

/// Health to take from the attacked point.
struct HitEvent {
    float damage;
};

struct FootCutFlag {};

struct LeftHandCutFlag {};

/// Marks an attack point's entity.
struct PointRef {
    RefTo<Point> value;
};

/// This attack point is the chosen one; cleared by the one-frame removal.
struct SetPointEvent {};

}  // namespace game
