#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "records/Refs.h"

namespace game {

// Declared records that no system adds, deletes or reads; scene markup may still list some of them.

struct AnimatorRef {
    RefTo<engine::Animator> value;
};

struct AttackActionEvent {};

/// Stands in an exclude list only, where it never matches.
struct AttackTime {};

struct Block {};

struct Damage {
    float value;
};

struct Health {
    float value;
};

struct Init {};

struct Points {
    std::vector<RefTo<Point>> values;
};

struct TargetPlayer {
    glm::vec3 Position;
};

}  // namespace game
