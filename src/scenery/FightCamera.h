#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class FieldBinder;
class Node;
class VirtualCamera;
}  // namespace engine

namespace game {

/// Places the fight's camera: the gameplay virtual camera follows this node and looks at `Aim`. The
/// node stands behind and above the fighter, on the far side from the enemy, and backs off until the
/// fighter, the chosen point (or the enemy's middle) and the enemy's middle lie inside `Margin` of the
/// view; it then
/// keeps `Clearance` from every enemy's volumes by moving in along its line of sight. `Focus` is kept
/// on the chosen point, so that the fading of scenery can keep it in view too.
class FightCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::VirtualCamera> Camera;
    engine::Ref<engine::Node> Aim;
    engine::Ref<engine::Node> Focus;  // optional
    float Back = 12;                  // behind the fighter, in world units
    float Height = 5;                 // above it
    float Margin = 0.65f;             // share of the view's half-height and half-width the two may use
    float Clearance = 2.5f;           // distance kept from the enemies' volumes
    int EnemyLayers = -1;             // the layers of those volumes
    float AimSpeed = 5;               // rate per second of the aim's glide between targets

    void LateUpdate() override;
    static void Fields(engine::FieldBinder& b);

  private:
    engine::Vec3 KeepClear(engine::Vec3 eye, engine::Vec3 aim) const;

    bool placed_ = false;
    engine::Vec3 aim_{0};
};

}  // namespace game
