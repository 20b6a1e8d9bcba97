#include "engine/physics/PhysicsInternal.h"

namespace engine {

void Physics::FixedStep(float dt) {
    Impl& impl = *impl_;
    impl.Sync();
    impl.ApplyPushes(dt);
    impl.staleAabbs.clear();  // the step works out every box again first
    impl.world.stepSimulation(dt, 0);
    impl.WriteBack();
    impl.aabbsStale = impl.stepped = true;
}

/// The pushes queued since the last step act on their bodies, once; moves went at the sync, which found
/// their records (nothing joins or leaves in between).
void Physics::Impl::ApplyPushes(float dt) {
    for (PendingPush& pending : pushes) {
        BodyRecord* record = pending.record;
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

/// Awake dynamic bodies move their nodes, parents before children, in one pass over the packed list. A
/// root's pose is its local pose: it is written as such and taken back as written, the same values the
/// world setters give, without their walks. The world stays in step with the scene when no node it
/// writes carries anything else (a child, or a volume of its own that follows the node).
void Physics::Impl::WriteBack() {
    const bool inStep = Node::TransformClock() == syncClock;
    bool carries = false;
    for (const WriteEntry& e : writeList) {
        if (!e.body->isActive()) continue;
        const btTransform& t = e.body->getWorldTransform();
        PhysicsObject& o = *e.object;
        Node& node = *e.node;
        Quat q = ToQuat(t.getRotation());
        Vec3 p = ToVec(t.getOrigin()) - q * o.com;
        if (node.Parent()) {
            node.SetPositionAndRotation(p, q);
            o.syncedPosition = node.Position();
            o.syncedRotation = node.Rotation();
        } else {
            node.SetLocalPosition(p);
            node.SetLocalRotation(q);
            o.syncedPosition = p;
            o.syncedRotation = node.LocalRotation();
        }
        o.syncedStamp = Node::TransformClock();
        carries = carries || o.sharesNode || node.ChildCount() > 0;
    }
    if (inStep && !carries) syncClock = Node::TransformClock();
}

}  // namespace engine
