/*
 * Creates and tears down the Bullet world and serves its global settings: gravity, the layer
 * matrix and the counts. A layer change only edits the matrix and marks objects for the next sync,
 * while gravity reaches the bodies at once. Records that have left stay in the lists with null
 * pointers, so the code here packs, skips or subtracts them.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

btRigidBody* BulletBody(Rigidbody& body) {
    return body.record_ ? body.record_->object.body.get() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Physics::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // -1 sets all 32 bits, so every pair of layers collides at first.
    layerMasks.fill(-1);
}

Physics::Impl::~Impl() {
    // The record lists are destroyed before the world, which would otherwise keep pointers to
    // freed bodies. Joints go first, as their constraints refer to bodies.
    for (JointRecord& joint : joints) DropJoint(joint);
    for (BodyRecord& record : bodies) RemoveFromWorld(record.object);
    for (ColliderRecord& record : colliders)
        if (record.own) RemoveFromWorld(*record.own);  // a marked record has none
}

Physics::Physics() : impl_(std::make_unique<Impl>()) {}

Physics::~Physics() {
    // Behaviours outlive nothing here (scene objects go before modules), but leave them harmless anyway.
    impl_->Pack();
    // Packing has dropped the marked records, so these loops need no null checks.
    for (ColliderRecord& record : impl_->colliders) {
        record.collider->record_ = nullptr;
        record.collider->physics_ = {};
    }
    for (BodyRecord& record : impl_->bodies) {
        record.object.rigidbody->record_ = nullptr;
        record.object.rigidbody->physics_ = {};
    }
    for (JointRecord& record : impl_->joints) {
        record.joint->record_ = nullptr;
        record.joint->physics_ = {};
    }
}

Vec3 Physics::Gravity() const {
    return ToVec(impl_->world.getGravity());
}

void Physics::SetGravity(Vec3 gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (BodyRecord& record : impl_->bodies) {
        PhysicsObject& o = record.object;
        if (!o.rigidbody) continue;
        // Bullet's world hands new gravity only to active bodies; this reaches sleeping ones too.
        if (o.gravity) o.body->setGravity(ToBt(gravity));
        o.body->activate(true);
    }
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    a = ClampLayer(a);
    b = ClampLayer(b);
    auto set = [&](int row, int bit) {
        unsigned mask = static_cast<unsigned>(impl_->layerMasks[static_cast<size_t>(row)]);
        // Clearing 2 against 5 drops bit 5 of row 2, then bit 2 of row 5, keeping the matrix
        // symmetric.
        mask = collide ? mask | (1u << bit) : mask & ~(1u << bit);
        impl_->layerMasks[static_cast<size_t>(row)] = static_cast<int>(mask);
    };
    set(a, b);
    set(b, a);
    // Filters are read when an object enters the world: re-enter every object.
    impl_->syncDue = true;
    for (BodyRecord& record : impl_->bodies) record.object.layer = -1;
    for (ColliderRecord& record : impl_->colliders)
        if (record.own) record.own->layer = -1;
}

bool Physics::LayersCollide(int a, int b) const {
    return (impl_->layerMasks[static_cast<size_t>(ClampLayer(a))] >> ClampLayer(b)) & 1;
}

size_t Physics::ColliderCount() const {
    // With 5 records, 2 of them marked, this gives 3.
    return impl_->colliders.size() - impl_->goneColliders;
}

size_t Physics::BodyCount() const {
    return impl_->bodies.size() - impl_->goneBodies;
}

}  // namespace engine
