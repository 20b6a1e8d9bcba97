#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
}

namespace game {

class EnemyActor;

/// A weapon's back-reference to its enemy.
class Weapon : public engine::Behaviour {
  public:
    engine::Ref<EnemyActor> actor;

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
