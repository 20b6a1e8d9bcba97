/*
 * Hands the fighter's body over between animator and physics by switching the listed rigidbodies
 * and the animator in opposite directions, so that only one of them drives the body.
 */
#include "actors/Ragdoll.h"

#include "engine/animation/Animator.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void Ragdoll::Enable() {
    for (auto& body : Rigidbodies) body->SetSimulated(true);
    Animator->SetEnabled(false);
}

void Ragdoll::Disable() {
    for (auto& body : Rigidbodies) body->SetSimulated(false);
    Animator->SetEnabled(true);
}

void Ragdoll::Fields(engine::FieldBinder& b) {
    b.Field("Rigidbodies", &Ragdoll::Rigidbodies);
    b.Field("Animator", &Ragdoll::Animator);
}

}  // namespace game
