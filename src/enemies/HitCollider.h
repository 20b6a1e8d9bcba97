#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A deadly volume: the fighter touching it outside its own attack dies.
class HitCollider : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
