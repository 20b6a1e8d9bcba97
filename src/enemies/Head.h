#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
class ParticleEffect;
class Rigidbody;
}  // namespace engine

namespace game {

class RagdollController;

/// A head that the fighter's volume (tagged "Player") knocks loose.
class Head : public engine::Behaviour {
  public:
    engine::Ref<engine::Rigidbody> Rigidbody;
    engine::Ref<game::RagdollController> RagdollController;
    engine::Ref<engine::ParticleEffect> HitFx;
    float Power = 0;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
