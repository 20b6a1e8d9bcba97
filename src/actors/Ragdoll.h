#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class FieldBinder;
class Rigidbody;
}  // namespace engine

namespace game {

/// Switches the fighter's body between animation and physical simulation.
class Ragdoll : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Rigidbody>> Rigidbodies;  // the first is the camera's target after death
    engine::Ref<engine::Animator> Animator;

    /// Every body physics-driven with gravity; the animator stops.
    void Enable();
    /// Every body kinematic without gravity; the animator runs.
    void Disable();

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
