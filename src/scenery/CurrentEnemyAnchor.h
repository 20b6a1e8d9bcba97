#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class FieldBinder;
}

namespace game {

/// Keeps its node on the middle point of the enemy being fought, so that anything aimed at the node
/// (a camera's look-at, say) turns to each enemy in turn. It moves there at once the first time and
/// then glides at `Speed` (a rate per second; 0 or less jumps). Before a level runs it stays put.
class CurrentEnemyAnchor : public engine::Behaviour {
  public:
    float Speed = 2;

    void LateUpdate() override;

    static void Fields(engine::FieldBinder& b);

  private:
    bool placed_ = false;
};

}  // namespace game
