#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

/// Shows an object while the fighter is inside this trigger volume: hidden when the object starts,
/// shown when a volume tagged "Player" enters, hidden again when such a volume leaves.
class ShowTrigger : public engine::Behaviour {
  public:
    engine::Ref<engine::Node> ShowObject;  // optional

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
