#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    if (record_ && record_->hasKey) return record_->rigidbody;
    for (Node* n = &node(); n; n = n->Parent())
        for (auto& b : n->Behaviours())
            if (auto* r = dynamic_cast<Rigidbody*>(b.get()); r && r->IsActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::OnEnable() {
    App::Current().Get<Physics>().Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

}  // namespace engine
