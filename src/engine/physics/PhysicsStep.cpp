#include "engine/physics/PhysicsInternal.h"

namespace engine {

void Physics::FixedStep(float dt) {
    Impl& impl = *impl_;
    impl.Sync();
    impl.ApplyPushes(dt);
    impl.world.stepSimulation(dt, 0);
    impl.WriteBack();
    impl.aabbsStale = true;
}

/// The pushes queued since the last step act on their bodies, once; moves went at the sync.
void Physics::Impl::ApplyPushes(float dt) {
    for (PendingPush& pending : pushes) {
        BodyRecord* record = pending.body ? FindBody(pending.body) : nullptr;
        if (!record) continue;
        record->pending = -1;
        PhysicsObject& o = record->object;
        if (!o.IsDynamic() || !o.inWorld) continue;
        const QueuedPush& q = pending.push;
        btRigidBody& b = *o.body;
        Vec3 impulse = q.force * dt + q.impulse + o.mass * (q.acceleration * dt + q.velocityChange);
        Vec3 angularImpulse = q.torque * dt + q.angularImpulse;
        Vec3 angularChange = q.angularAcceleration * dt + q.angularVelocityChange;
        if (impulse != Vec3(0) || angularImpulse != Vec3(0) || angularChange != Vec3(0)) {
            b.activate(true);
            b.applyCentralImpulse(ToBt(impulse));
            b.applyTorqueImpulse(ToBt(angularImpulse));
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(angularChange));
        }
    }
    pushes.clear();
}

/// Awake dynamic bodies move their nodes, parents before children.
void Physics::Impl::WriteBack() {
    for (size_t index : writeOrder) {
        PhysicsObject& o = bodies[index].object;
        if (!o.IsDynamic() || !o.inWorld || !o.body->isActive()) continue;
        const btTransform& t = o.body->getWorldTransform();
        Quat q = ToQuat(t.getRotation());
        o.node->SetPositionAndRotation(ToVec(t.getOrigin()) - q * o.com, q);
        o.syncedPosition = o.node->Position();
        o.syncedRotation = o.node->Rotation();
        o.syncedStamp = Node::TransformClock();
    }
}

}  // namespace engine
