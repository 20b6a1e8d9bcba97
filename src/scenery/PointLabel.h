#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class FieldBinder;
}

namespace game {

/// Shows the labels of the attack point above it only while that point can be fought: it is alive
/// and its enemy is the one being fought and not dead. It switches the canvas on its node, so that it
/// keeps watching while the labels are hidden.
class PointLabel : public engine::Behaviour {
  public:
    void LateUpdate() override;
    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
