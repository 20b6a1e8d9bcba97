/*
 * Flips the animator and the listed rigid bodies in opposite directions, so that either the
 * animation or the physics drives the pose.
 */
#include "enemies/RagdollController.h"

#include "engine/animation/Animator.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void RagdollController::Enable() {
    Animator->SetEnabled(false);
    for (auto& body : Rigidbodies) body->SetSimulated(true);
}

void RagdollController::Disable() {
    Animator->SetEnabled(true);
    for (auto& body : Rigidbodies) body->SetSimulated(false);
}

void RagdollController::Fields(engine::FieldBinder& b) {
    b.Field("Animator", &RagdollController::Animator);
    b.Field("Rigidbodies", &RagdollController::Rigidbodies);
}

// Head calls Enable directly; this table also makes both switches reachable by name.
void RagdollController::Methods(engine::MethodTable<RagdollController>& t) {
    t.Add("Enable", &RagdollController::Enable);
    t.Add("Disable", &RagdollController::Disable);
}

}  // namespace game
