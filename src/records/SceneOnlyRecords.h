#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "records/Refs.h"

namespace game {

// Declared records that no system adds, deletes or reads; scene markup may still list some of them.

struct AnimatorRef {
    RefTo<engine::Animator> value;
    static void Fields(engine::FieldBinder& b);
};

struct AttackActionEvent {};

/// Stands in an exclude list only, where it never matches.
struct AttackTime {};

struct Block {};

struct Damage {
    float value;
    static void Fields(engine::FieldBinder& b);
};

struct Health {
    float value;
    static void Fields(engine::FieldBinder& b);
};

struct Init {};

struct Points {
    std::vector<RefTo<Point>> values;
    static void Fields(engine::FieldBinder& b);
};

struct TargetPlayer {
    engine::Vec3 Position;
    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
