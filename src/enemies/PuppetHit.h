#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
class ParticleEffect;
}  // namespace engine

namespace game {

/// A test tool: a press of the pointer pushes the body under it, straight along the view or as a
/// radial push from the point hit.
class PuppetHit : public engine::Behaviour {
  public:
    float Force = 0;
    bool ExplosionForce = false;
    float Radius = 0;
    engine::Ref<engine::ParticleEffect> HitFX;  // optional

    void Update() override;

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
