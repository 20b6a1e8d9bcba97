#include "engine/physics/Collider.h"

#include "engine/data/FieldBinder.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void Collider::Fields(FieldBinder& b) {
    b.Field("isTrigger", &Collider::isTrigger);
    b.Field("center", &Collider::center, Limits::Between(-kMaxExtent, kMaxExtent));
}

void BoxCollider::Fields(FieldBinder& b) {
    Collider::Fields(b);
    b.Field("size", &BoxCollider::size, Limits::Between(0, kMaxExtent));
}

void SphereCollider::Fields(FieldBinder& b) {
    Collider::Fields(b);
    b.Field("radius", &SphereCollider::radius, Limits::Between(0, kMaxExtent));
}

void CapsuleCollider::Fields(FieldBinder& b) {
    Collider::Fields(b);
    b.Field("radius", &CapsuleCollider::radius, Limits::Between(0, kMaxExtent));
    b.Field("height", &CapsuleCollider::height, Limits::Between(0, kMaxExtent));
    // The axis by name or number, as the collider keeps it (0 x, 1 y, 2 z).
    b.Property<CapsuleCollider>("direction",
                                [](CapsuleCollider& c, const JsonView& json, const FieldContext&) {
                                    c.direction = FieldBinder::ReadEnumIndex(json, {"x", "y", "z"});
                                });
}

void MeshCollider::Fields(FieldBinder& b) {
    Collider::Fields(b);
    b.Field("points", &MeshCollider::points, Limits::Between(-kMaxExtent, kMaxExtent));
    b.Field("convex", &MeshCollider::convex);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_ && record_->hasKey) return physics_.Get()->Internal().BodyOf(*record_);
    for (Node* n = &node(); n; n = n->Parent())
        for (auto& b : n->Behaviours())
            if (auto* r = dynamic_cast<Rigidbody*>(b.get()); r && r->IsActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::OnEnable() {
    physics_.Join(*this);
}

void Collider::OnDisable() {
    physics_.Leave(*this);
}

}  // namespace engine
