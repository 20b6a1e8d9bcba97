#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class FieldBinder;
}  // namespace engine

namespace game {

class Point;

/// Shows the labels of the attack point above it only while that point can be fought: it is alive
/// and its enemy is the one being fought and not dead. It switches the canvas on its node, so that it
/// keeps watching while the labels are hidden.
class PointLabel : public engine::Behaviour {
  public:
    void LateUpdate() override;
    static void Fields(engine::FieldBinder& b);

  private:
    // Found once and again only when gone or moved away: looking each frame was most of a label's work.
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<Point> point_;
};

}  // namespace game
