#include "engine/physics/Collider.h"

#include "engine/data/FieldBinder.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

// Every field goes through its setter, so that a data file's value read into a volume already in the
// world (a prefab's override) reaches the physics module too.
void Collider::Fields(FieldBinder& b) {
    b.Property("isTrigger", &Collider::SetTrigger);
    b.Property("center", &Collider::SetCenter, Limits::Between(-kMaxExtent, kMaxExtent));
}

void BoxCollider::Fields(FieldBinder& b) {
    Collider::Fields(b);
    b.Property("size", &BoxCollider::SetSize, Limits::Between(0, kMaxExtent));
}

void SphereCollider::Fields(FieldBinder& b) {
    Collider::Fields(b);
    b.Property("radius", &SphereCollider::SetRadius, Limits::Between(0, kMaxExtent));
}

void CapsuleCollider::Fields(FieldBinder& b) {
    Collider::Fields(b);
    b.Property("radius", &CapsuleCollider::SetRadius, Limits::Between(0, kMaxExtent));
    b.Property("height", &CapsuleCollider::SetHeight, Limits::Between(0, kMaxExtent));
    // The axis by name or number, as the collider keeps it (0 x, 1 y, 2 z).
    b.Property<CapsuleCollider>("direction",
                                [](CapsuleCollider& c, const JsonView& json, const FieldContext&) {
                                    c.SetDirection(FieldBinder::ReadEnumIndex(json, {"x", "y", "z"}));
                                });
}

void MeshCollider::Fields(FieldBinder& b) {
    Collider::Fields(b);
    b.Property("points", &MeshCollider::SetPoints, Limits::Between(-kMaxExtent, kMaxExtent));
    b.Field("convex", &MeshCollider::convex);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_ && record_->hasKey) return physics_.Get()->Internal().BodyOf(*record_);
    for (Node* n = &node(); n; n = n->Parent())
        for (auto& b : n->Behaviours())
            if (auto* r = dynamic_cast<Rigidbody*>(b.get()); r && r->IsActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::Changed() {
    if (!record_) return;  // a volume out of the world is looked at whole when it joins
    record_->changed = true;
    physics_.Get()->Internal().fieldsChanged = true;
}

void Collider::OnEnable() {
    physics_.Join(*this);
}

void Collider::OnDisable() {
    physics_.Leave(*this);
}

}  // namespace engine
