/*
 * Answers a trigger contact with a "Player" node by playing an effect, releasing the ragdoll and
 * pushing the head.
 */
#include "enemies/Head.h"

#include "enemies/RagdollController.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"

namespace game {

void Head::OnTriggerEnter(engine::Collider& other) {
    if (other.node().Tag() != "Player") return;
    HitFx->Play();
    // Goes before the push, because a body that is still kinematic does not respond to forces.
    RagdollController->Enable();
    Rigidbody->AddExplosionForce(Power, other.node().Position(), 2);
}

void Head::Fields(engine::FieldBinder& b) {
    b.Field("Rigidbody", &Head::Rigidbody);
    b.Field("RagdollController", &Head::RagdollController);
    b.Field("HitFx", &Head::HitFx);
    b.Field("Power", &Head::Power);
}

}  // namespace game
