#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

/// The nearest registered Rigidbody on `node` or an ancestor.
Rigidbody* OwnerBody(Node& node) {
    for (Node* n = &node; n; n = n->Parent())
        for (auto& b : n->Behaviours())
            if (auto* r = dynamic_cast<Rigidbody*>(b.get()); r && r->Id() && BulletBody(*r)) return r;
    return nullptr;
}

/// Whether nothing a volume's owner and key depend on changed since `stamp`: the parents and scales all
/// the way up, and the poses of the nodes below `frame`, its owner's node. While no node anywhere has
/// been scaled or parented anew since, only the poses below the frame are compared: most volumes sit on
/// their owner's node, and the walk ends where it starts.
bool ShapeUnchangedSince(const Node& node, const Node* frame, uint64_t stamp) {
    const bool scalesUnchanged = Node::ScaleClock() <= stamp;
    bool belowFrame = true;
    for (const Node* n = &node; n; n = n->Parent()) {
        belowFrame = belowFrame && n != frame;
        if (!belowFrame && scalesUnchanged) return true;
        if ((belowFrame ? std::max(n->PoseStamp(), n->ScaleStamp()) : n->ScaleStamp()) > stamp) return false;
    }
    return true;
}

int Depth(const Node& node) {
    int depth = 0;
    for (const Node* n = node.Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

std::unique_ptr<PhysicsObject> StandaloneObject(Collider& c) {
    auto own = std::make_unique<PhysicsObject>();
    own->id = c.Id();
    own->node = &c.node();
    own->compound = std::make_unique<btCompoundShape>();
    own->syncedPosition = c.node().Position();
    own->syncedRotation = c.node().Rotation();
    own->syncedStamp = Node::TransformClock();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, own->compound.get());
    own->body = std::make_unique<btRigidBody>(info);
    own->body->setUserPointer(own.get());
    own->body->setUserIndex(c.Id());
    return own;
}

}  // namespace

void Physics::Impl::Sync() {
    if (Settled()) {
        // Every record is as the last sync left it: only the pushes queued since find their bodies.
        ApplyQueuedMoves();
        ListWriteBack();
        return;
    }
    volumeStarted = false;
    Pack();
    for (ColliderRecord& record : colliders) CheckCollider(record);
    ownersStale = false;
    OrderWriteBack();
    ApplyQueuedMoves();
    // Bodies, then standalone volumes, take their settings (re-entering the world when their shape,
    // type or layer changed) and follow their nodes.
    for (BodyRecord& record : bodies) {
        if (!BodySettled(record)) ApplyBodySettings(record);
        FollowNode(record.object);
    }
    for (ColliderRecord& record : colliders)
        if (!record.onBody && record.own) {  // (a volume on a body has none: its flag is the nearer read)
            if (!VolumeSettled(record)) ApplyVolumeSettings(record);
            FollowNode(*record.own);
        }
    FormJoints();
    ListWriteBack();
    syncDue = fieldsChanged = false;
    syncClock = Node::TransformClock();
    syncLayers = Node::LayerChanges();
}

void Physics::Impl::SyncForQuery() {
    if (!Settled()) Sync();
    if (aabbsStale) RefreshAabbs();
}

namespace {

/// Whether the last step may have moved the body after it worked out the body's box. A dynamic body
/// moves while awake; one asleep once the step is over did not move after that (one falls asleep before
/// the step moves bodies, and a sleeping body's contacts are not solved). A kinematic body moves only
/// when the contacts' recovery turns it, and the step starts by taking its pose as its interpolation
/// pose: the same pose still, it did not move.
bool MovedInStep(const btRigidBody& body) {
    if (!body.isKinematicObject()) return body.isActive();
    return body.getActivationState() == ISLAND_SLEEPING ||
           !(body.getWorldTransform() == body.getInterpolationWorldTransform());
}

}  // namespace

/// The boxes of the objects that may have moved since they were last worked out, worked out again as the
/// world's own pass over every object would (it finds nothing to change in the others): in the world's
/// order, which decides the order in which new pairs are found. After a step, the bodies it moved; the
/// standalone volumes stay.
void Physics::Impl::RefreshAabbs() {
    if (stepped)
        for (BodyRecord& record : bodies)
            if (record.object.inWorld && MovedInStep(*record.object.body))
                staleAabbs.push_back(record.object.body.get());
    std::sort(staleAabbs.begin(), staleAabbs.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                  return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
    staleAabbs.erase(std::unique(staleAabbs.begin(), staleAabbs.end()), staleAabbs.end());
    for (btCollisionObject* object : staleAabbs) world.updateSingleAabb(object);
    staleAabbs.clear();
    aabbsStale = stepped = false;
}

/// Whether a sync now would find nothing to do, without visiting a record: nothing joined, left or was
/// moved through its body, no field told of a change, no volume began to move, no node moved (the
/// transform clock stands where the world was last in step) and no layer changed. A query asked several
/// times between two moves pays the sync once, and a step after a step that alone moved nodes pays none.
bool Physics::Impl::Settled() const {
    return !syncDue && !fieldsChanged && !jointsPending && !volumeStarted &&
           Node::TransformClock() == syncClock && Node::LayerChanges() == syncLayers;
}

/// Whether the body's settings are as its Rigidbody and node ask: then `ApplyBodySettings` has nothing
/// to do, and most bodies go without the call. The Rigidbody is not read: it tells of its changes, and
/// only the node's layer changes without notice.
bool Physics::Impl::BodySettled(const BodyRecord& record) {
    const PhysicsObject& o = record.object;
    return !o.changed && !o.dirty && o.inWorld && o.node->Layer() == o.layer;
}

/// The same for a standalone volume and `ApplyVolumeSettings`; the key holds the collider's trigger
/// flag as the last check took it (and it told of any change since).
bool Physics::Impl::VolumeSettled(const ColliderRecord& record) {
    const PhysicsObject& o = *record.own;
    return !o.dirty && o.inWorld && o.node->Layer() == o.layer &&
           (record.key.trigger || o.moving) == o.kinematic;
}

/// Which object a volume belongs to, and whether its shape changed. Its fields are compared only once
/// it told of a change; its owner and its pose in the owner's frame are worked out again only when a
/// body came or went, or a node on its way up moved below its owner, was scaled or was parented anew.
void Physics::Impl::CheckCollider(ColliderRecord& record) {
    const uint64_t now = Node::TransformClock();
    if (record.hasKey && record.frame && !ownersStale && !record.changed &&
        ShapeUnchangedSince(*record.node, record.frame, record.checkedStamp)) {
        // Still true now, nothing it depends on being stamped later; renewed once a scale or a parent
        // changed somewhere, so that the walk is skipped again from the next sync on.
        if (Node::ScaleClock() > record.checkedStamp) record.checkedStamp = now;
        return;
    }
    Collider& c = *record.collider;
    record.checkedStamp = now;
    record.changed = false;
    PhysicsObject* previous = Owner(record);

    Rigidbody* body = OwnerBody(c.node());
    bool standalone = c.isTrigger() || !body;
    if (standalone && body && &body->node() == &c.node()) body->record_->object.sharesNode = true;
    PhysicsObject* owner = standalone ? record.own.get() : &body->record_->object;
    if (standalone && !owner) {
        record.own = StandaloneObject(c);
        owner = record.own.get();
    }
    if (previous && previous != owner) {
        previous->dirty = true;
        std::erase(previous->members, record.id);
    }
    auto at = std::lower_bound(owner->members.begin(), owner->members.end(), record.id);
    bool joined = at == owner->members.end() || *at != record.id;
    if (joined) owner->members.insert(at, record.id);
    if (!standalone && record.own) {
        RemoveFromWorld(*record.own);
        record.own.reset();
    }
    record.body = body ? body->Id() : 0;
    record.onBody = !standalone;
    record.frame = owner->node;
    ShapeKey key = KeyOf(c, *owner->node);
    if (joined || !record.hasKey || !(key == record.key)) {
        owner->dirty = true;
        record.key = std::move(key);
        record.hasKey = true;
    }
    // A shape to be rebuilt takes fresh tags; else only the body it moves with may have changed.
    if (!owner->dirty)
        for (PhysicsObject::PartTag& tag : owner->tags)
            if (tag.collider == record.id) tag.body = record.body;
}

void Physics::Impl::OrderWriteBack() {
    if (!bodiesChanged) return;
    writeOrder.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i].object.depth = Depth(*bodies[i].object.node);
        writeOrder.push_back(i);
    }
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [this](size_t a, size_t b) { return bodies[a].object.depth < bodies[b].object.depth; });
    bodiesChanged = false;
    writeListStale = true;
}

void Physics::Impl::ListWriteBack() {
    if (!writeListStale) return;
    writeList.clear();
    for (size_t index : writeOrder) {
        PhysicsObject& o = bodies[index].object;
        if (o.IsDynamic() && o.inWorld) writeList.push_back({o.body.get(), o.node, &o});
    }
    writeListStale = false;
}

void Physics::Impl::ApplyBodySettings(BodyRecord& record) {
    PhysicsObject& o = record.object;
    const Rigidbody& rb = *o.rigidbody;
    btRigidBody& b = *o.body;
    o.changed = false;
    const float mass = rb.mass() > 0 ? rb.mass() : 1e-3f;
    // Switch the type only while the body is out of the world (in place it stays frozen).
    if (o.dirty || rb.isKinematic() != o.kinematic || o.node->Layer() != o.layer || !o.inWorld) {
        bool wasKinematic = o.kinematic;
        RemoveFromWorld(o);
        if (o.dirty) RebuildShape(o);
        o.kinematic = rb.isKinematic();
        if (o.kinematic) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setMassProps(0, btVector3(0, 0, 0));
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.forceActivationState(DISABLE_DEACTIVATION);
            o.mass = 0;
        } else {
            b.setCollisionFlags(b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                          btCollisionObject::CF_STATIC_OBJECT));
            SetMass(o, mass);
            if (wasKinematic) {
                // a kinematic body keeps the velocity derived from its last move: drop it
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
            }
            // A body that slept keeps its sleep clock: start it again, or it dozes off after one step.
            b.forceActivationState(ACTIVE_TAG);
            b.setDeactivationTime(0);
        }
        AddToWorld(o);  // also gives the body the world's gravity unless it is switched off
    } else if (!o.kinematic && mass != o.mass) {
        SetMass(o, mass);
        b.activate(true);
    }
    if (rb.useGravity() != o.gravity) {
        o.gravity = rb.useGravity();
        if (o.gravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(world.getGravity());
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
        b.activate(true);
    }
    if (rb.drag() != o.drag || rb.angularDrag() != o.angularDrag) {
        o.drag = rb.drag();
        o.angularDrag = rb.angularDrag();
        b.setDamping(1 - std::exp(-std::max(0.0f, o.drag)), 1 - std::exp(-std::max(0.0f, o.angularDrag)));
    }
}

void Physics::Impl::ApplyVolumeSettings(ColliderRecord& record) {
    PhysicsObject& o = *record.own;
    bool wantKinematic = record.collider->isTrigger() || o.moving;
    RemoveFromWorld(o);
    if (o.dirty) RebuildShape(o);
    btRigidBody& b = *o.body;
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (record.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (wantKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    o.kinematic = wantKinematic;
    AddToWorld(o);
    // Set after adding: a kinematic volume stays awake so that it sees sleeping bodies.
    b.forceActivationState(wantKinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void Physics::Impl::ApplyQueuedMoves() {
    // In id order, like everything else: a move of a parent comes before its child's.
    std::sort(pushes.begin(), pushes.end(),
              [](const PendingPush& a, const PendingPush& b) { return a.body < b.body; });
    for (size_t i = 0; i < pushes.size(); ++i) {
        BodyRecord* record = pushes[i].body ? FindBody(pushes[i].body) : nullptr;
        pushes[i].record = record;
        if (!record) continue;
        record->pending = static_cast<int>(i);
        QueuedPush& push = pushes[i].push;
        if (!push.movePosition && !push.moveRotation) continue;
        Node& node = *record->object.node;
        node.SetPositionAndRotation(push.movePosition.value_or(node.Position()),
                                    push.moveRotation.value_or(node.Rotation()));
        push.movePosition.reset();
        push.moveRotation.reset();
    }
}

/// A body or volume whose node may have moved since it was last synced takes the node's pose.
void Physics::Impl::FollowNode(PhysicsObject& o) {
    if (o.node->WorldStamp() <= o.syncedStamp) return;
    o.syncedStamp = Node::TransformClock();
    Vec3 p = o.node->Position();
    Quat q = o.node->Rotation();
    if (p == o.syncedPosition && q == o.syncedRotation) return;
    o.syncedPosition = p;
    o.syncedRotation = q;
    o.body->setWorldTransform(o.BodyTransform(p, q));
    if (o.inWorld) staleAabbs.push_back(o.body.get());
    if (!o.kinematic) {
        o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
        if (o.rigidbody)
            o.body->activate(true);
        else
            o.moving = volumeStarted = true;  // a static volume that moves is kinematic from the next sync on
    }
    aabbsStale = true;
}

/// Joints form once both bodies are in the world.
void Physics::Impl::FormJoints() {
    if (!jointsPending) return;
    jointsPending = false;
    for (JointRecord& joint : joints) {
        if (joint.constraint) continue;
        Joint& j = *joint.joint;
        Rigidbody* own = j.node().Get<Rigidbody>();
        Rigidbody* other = j.connectedBody.Get();
        if (!own || !other || !own->record_ || !other->record_ || own == other) {
            jointsPending = true;
            continue;
        }
        joint.a = other;
        joint.b = own;
        btRigidBody& a = *other->record_->object.body;
        btRigidBody& b = *own->record_->object.body;
        if (!joint.framed) {
            btTransform frame(ToBt(j.node().Rotation()), ToBt(j.node().TransformPoint(j.anchor)));
            joint.frameA = a.getWorldTransform().inverse() * frame;
            joint.frameB = b.getWorldTransform().inverse() * frame;
            joint.framed = true;
        }
        joint.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, joint.frameA, joint.frameB);
        joint.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
        joint.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
        joint.constraint->setAngularLowerLimit(ToBt(j.angularLower));
        joint.constraint->setAngularUpperLimit(ToBt(j.angularUpper));
        world.addConstraint(joint.constraint.get(), true);
    }
}

void Physics::Impl::RemoveFromWorld(PhysicsObject& object) {
    if (!object.inWorld) return;
    world.removeRigidBody(object.body.get());
    std::erase(staleAabbs, object.body.get());  // it may go now: none is kept out of the world
    object.inWorld = false;
    if (!object.body->hasContactResponse()) --triggersInWorld;
    writeListStale = true;
}

void Physics::Impl::AddToWorld(PhysicsObject& object) {
    int layer = ClampLayer(object.node->Layer());
    object.layer = object.node->Layer();
    int group = static_cast<int>(1u << layer);
    world.addRigidBody(object.body.get(), group, layerMasks[static_cast<size_t>(layer)]);
    staleAabbs.push_back(object.body.get());  // entered with its bare box
    object.inWorld = true;
    if (!object.body->hasContactResponse()) ++triggersInWorld;
    aabbsStale = true;
    writeListStale = true;
}

void Physics::Impl::SetMass(PhysicsObject& o, float mass) {
    btRigidBody& b = *o.body;
    b.setMassProps(mass, ToBt(o.inertiaPerKg * mass));
    b.updateInertiaTensor();
    b.setGravity(b.getGravity());  // the weight is kept per kg: refresh it for the new mass
    o.mass = mass;
}

void Physics::Impl::DropJoint(JointRecord& joint) {
    if (!joint.constraint) return;
    world.removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    joint.a = joint.b = nullptr;
    jointsPending = true;
}

}  // namespace engine
