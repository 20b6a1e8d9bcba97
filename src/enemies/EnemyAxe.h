#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class FieldBinder;
class ParticleEffect;
}  // namespace engine

namespace game {

/// Switches a weapon's volume and glow on and off; the strike clips' events call it. Switching off ends
/// the blow, and with it the strike warning of the enemy the weapon belongs to (unless that enemy has
/// committed to its next blow meanwhile).
class EnemyAxe : public engine::Behaviour {
  public:
    engine::Ref<engine::Collider> Collider;
    engine::Ref<engine::ParticleEffect> EnableFX;

    void Start() override { Disable(); }
    void Enable();
    void Disable();

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<EnemyAxe>& t);
};

}  // namespace game
