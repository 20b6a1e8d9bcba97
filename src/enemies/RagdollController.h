#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class FieldBinder;
class Rigidbody;
}  // namespace engine

namespace game {

/// Switches a body between animation and physics. It starts animated.
class RagdollController : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> Animator;
    std::vector<engine::Ref<engine::Rigidbody>> Rigidbodies;

    void Start() override { Disable(); }
    /// The animation stops; every body falls under physics.
    void Enable();
    /// The animation drives the body; every body is kinematic without gravity.
    void Disable();

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<RagdollController>& t);
};

}  // namespace game
