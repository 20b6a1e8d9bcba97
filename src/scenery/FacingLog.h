#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

/// A diagnostic: every frame logs how well this object faces its target, as the dot product of its
/// forward direction and the unit direction to the target (1 straight on, −1 straight behind).
class FacingLog : public engine::Behaviour {
  public:
    engine::Ref<engine::Node> target;  // optional: nothing is logged without one

    void Update() override;

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
