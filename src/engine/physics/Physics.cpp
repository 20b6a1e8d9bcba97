#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

int ClampLayer(int layer) {
    return std::clamp(layer, 0, 31);
}

/// The nearest registered Rigidbody on `node` or an ancestor.
Rigidbody* OwnerBody(Node& node) {
    for (Node* n = &node; n; n = n->Parent())
        for (auto& b : n->Behaviours())
            if (auto* r = dynamic_cast<Rigidbody*>(b.get()); r && r->Id() && BulletBody(*r)) return r;
    return nullptr;
}

int Depth(const Node& node) {
    int depth = 0;
    for (const Node* n = node.Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

/// The pose of `node`'s frame in `ancestor`'s unscaled frame, from local poses only, so that it does not
/// drift while the ancestor moves.
void RelativePose(const Node& node, const Node& ancestor, Vec3& position, Quat& rotation) {
    position = Vec3(0);
    rotation = Quat(1, 0, 0, 0);
    for (const Node* n = &node; n != &ancestor; n = n->Parent()) {
        position = n->LocalPosition() + n->LocalRotation() * (n->LocalScale() * position);
        rotation = n->LocalRotation() * rotation;
    }
    position *= ancestor.LossyScale();
}

ShapeKey KeyOf(const Collider& c, const Node& frame) {
    ShapeKey key;
    key.type = c.Shape();
    key.center = c.center;
    key.scale = glm::abs(c.node().LossyScale());
    key.trigger = c.isTrigger;
    if (&c.node() != &frame) RelativePose(c.node(), frame, key.position, key.rotation);
    switch (key.type) {
        case ColliderShape::Box:
            key.dims = static_cast<const BoxCollider&>(c).size;
            break;
        case ColliderShape::Sphere:
            key.dims = Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
            break;
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<const CapsuleCollider&>(c);
            key.dims = Vec3(capsule.radius, capsule.height, 0);
            key.direction = std::clamp(capsule.direction, 0, 2);
            break;
        }
        case ColliderShape::ConvexMesh:
            key.points = static_cast<const MeshCollider&>(c).points;
            break;
    }
    return key;
}

/// The Bullet shape of a volume (world units) and its volume; null when it has none.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key, float& volume) {
    const Vec3 s = key.scale;
    switch (key.type) {
        case ColliderShape::Box: {
            Vec3 size = glm::abs(key.dims * s);
            volume = size.x * size.y * size.z;
            return std::make_unique<btBoxShape>(ToBt(size * 0.5f));
        }
        case ColliderShape::Sphere: {
            float r = std::abs(key.dims.x) * std::max({s.x, s.y, s.z});
            volume = 4.0f / 3.0f * kPi * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            int axis = key.direction;
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::abs(key.dims.x) * across;
            float h = std::max(0.0f, std::abs(key.dims.y) * s[axis] - 2 * r);
            volume = kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ColliderShape::ConvexMesh: {
            if (key.points.size() < 4) return nullptr;
            auto hull = std::make_unique<btConvexHullShape>();
            Vec3 lo(1e30f), hi(-1e30f);
            for (Vec3 p : key.points) {
                p *= s;
                hull->addPoint(ToBt(p), false);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            hull->recalcLocalAabb();
            Vec3 extent = hi - lo;
            volume = std::max(extent.x * extent.y * extent.z, 1e-9f);
            return hull;
        }
    }
    return nullptr;
}

/// Inertia tensor of a child of `mass` at `offset` turned by `rotation`, about the body's centre.
glm::mat3 ChildInertia(const btCollisionShape& shape, float mass, Quat rotation, Vec3 offset) {
    btVector3 local;
    shape.calculateLocalInertia(mass, local);
    glm::mat3 r = glm::mat3_cast(rotation);
    glm::mat3 tensor =
        r * glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z())) *
        glm::transpose(r);
    return tensor + mass * (glm::dot(offset, offset) * glm::mat3(1) - glm::outerProduct(offset, offset));
}

}  // namespace

btRigidBody* BulletBody(Rigidbody& body) {
    return body.record_ ? body.record_->object.body.get() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------

Physics::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    layerMasks.fill(-1);
}

Physics::Impl::~Impl() {
    for (auto& [id, joint] : joints) DropJoint(*joint);
    for (auto& [id, record] : bodies) RemoveFromWorld(record->object);
    for (auto& [id, record] : colliders)
        if (record->own) RemoveFromWorld(*record->own);
}

Physics::Physics() : impl_(std::make_unique<Impl>()) {}

Physics::~Physics() {
    // Behaviours outlive nothing here (scene objects go before modules), but leave them harmless anyway.
    for (auto& [id, record] : impl_->colliders) {
        record->collider->record_ = nullptr;
        record->collider->physics_ = {};
    }
    for (auto& [id, record] : impl_->bodies) {
        record->object.rigidbody->record_ = nullptr;
        record->object.rigidbody->physics_ = {};
    }
    for (auto& [id, record] : impl_->joints) {
        record->joint->record_ = nullptr;
        record->joint->physics_ = {};
    }
}

Vec3 Physics::Gravity() const {
    return ToVec(impl_->world.getGravity());
}

void Physics::SetGravity(Vec3 gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (auto& [id, record] : impl_->bodies) {
        PhysicsObject& o = record->object;
        if (o.gravity) o.body->setGravity(ToBt(gravity));
        o.body->activate(true);
    }
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    a = ClampLayer(a);
    b = ClampLayer(b);
    auto set = [&](int row, int bit) {
        unsigned mask = static_cast<unsigned>(impl_->layerMasks[static_cast<size_t>(row)]);
        mask = collide ? mask | (1u << bit) : mask & ~(1u << bit);
        impl_->layerMasks[static_cast<size_t>(row)] = static_cast<int>(mask);
    };
    set(a, b);
    set(b, a);
    // Filters are read when an object enters the world: re-enter every object.
    for (auto& [id, record] : impl_->bodies) record->object.layer = -1;
    for (auto& [id, record] : impl_->colliders)
        if (record->own) record->own->layer = -1;
}

bool Physics::LayersCollide(int a, int b) const {
    return (impl_->layerMasks[static_cast<size_t>(ClampLayer(a))] >> ClampLayer(b)) & 1;
}

size_t Physics::ColliderCount() const {
    return impl_->colliders.size();
}

size_t Physics::BodyCount() const {
    return impl_->bodies.size();
}

// Registration ---------------------------------------------------------------------------------------------

void Physics::Join(Collider& collider) {
    if (collider.record_) return;
    if (!collider.id_) collider.id_ = impl_->nextId++;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    collider.record_ = record.get();
    impl_->colliders[collider.id_] = std::move(record);
    impl_->structureDirty = true;
}

void Physics::Leave(Collider& collider) {
    if (!collider.record_) return;
    // The exits go out while the volume still exists.
    impl_->ExitAll(collider.id_);
    auto it = impl_->colliders.find(collider.id_);
    if (it == impl_->colliders.end()) return;
    ColliderRecord& record = *it->second;
    if (record.owner) record.owner->dirty = true;
    if (record.own) impl_->RemoveFromWorld(*record.own);
    collider.record_ = nullptr;
    impl_->colliders.erase(it);
    impl_->structureDirty = true;
}

void Physics::Join(Rigidbody& rigidbody) {
    if (rigidbody.record_) return;
    if (!rigidbody.id_) rigidbody.id_ = impl_->nextId++;
    auto record = std::make_unique<BodyRecord>();
    PhysicsObject& o = record->object;
    o.id = rigidbody.id_;
    o.node = &rigidbody.node();
    o.rigidbody = &rigidbody;
    o.shape = std::make_unique<btCompoundShape>();
    o.syncedPosition = o.node->Position();
    o.syncedRotation = o.node->Rotation();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, o.shape.get(), btVector3(0.1f, 0.1f, 0.1f));
    o.body = std::make_unique<btRigidBody>(info);
    o.body->setWorldTransform(o.BodyTransform(o.syncedPosition, o.syncedRotation));
    o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
    o.body->setUserPointer(&o);
    o.body->setUserIndex(o.id);
    rigidbody.record_ = record.get();
    impl_->bodies[o.id] = std::move(record);
    impl_->structureDirty = true;
}

void Physics::Leave(Rigidbody& rigidbody) {
    if (!rigidbody.record_) return;
    auto it = impl_->bodies.find(rigidbody.id_);
    BodyRecord* record = it->second.get();
    for (auto& [id, joint] : impl_->joints)
        if (joint->a == record || joint->b == record) impl_->DropJoint(*joint);
    impl_->RemoveFromWorld(record->object);
    for (auto& [id, c] : impl_->colliders)
        if (c->owner == &record->object) {
            c->owner = nullptr;
            c->rigidbody = nullptr;
            c->hasKey = false;
        }
    rigidbody.record_ = nullptr;
    impl_->bodies.erase(it);
    impl_->structureDirty = true;
}

void Physics::Join(Joint& joint) {
    if (joint.record_) return;
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    record->id = impl_->nextId++;
    joint.record_ = record.get();
    impl_->joints[record->id] = std::move(record);
    impl_->structureDirty = true;
}

void Physics::Leave(Joint& joint) {
    if (!joint.record_) return;
    impl_->DropJoint(*joint.record_);
    impl_->joints.erase(joint.record_->id);
    joint.record_ = nullptr;
}

// Keeping the world in step with the scene ----------------------------------------------------------------

void Physics::Impl::RemoveFromWorld(PhysicsObject& object) {
    if (!object.inWorld) return;
    world.removeRigidBody(object.body.get());
    object.inWorld = false;
}

void Physics::Impl::AddToWorld(PhysicsObject& object) {
    int layer = ClampLayer(object.node->Layer());
    object.layer = object.node->Layer();
    int group = static_cast<int>(1u << layer);
    world.addRigidBody(object.body.get(), group, layerMasks[static_cast<size_t>(layer)]);
    object.inWorld = true;
    aabbsStale = true;
}

void Physics::Impl::RebuildShape(PhysicsObject& o) {
    o.childShapes.clear();
    o.parts.clear();
    auto shape = std::make_unique<btCompoundShape>();
    struct Child {
        std::unique_ptr<btCollisionShape> shape;
        Collider* collider;
        Vec3 position;
        Quat rotation;
        float volume;
    };
    std::vector<Child> children;
    for (auto& [id, record] : colliders) {
        if (record->owner != &o) continue;
        const ShapeKey& key = record->key;
        float volume = 0;
        auto child = MakeShape(key, volume);
        if (!child) continue;
        children.push_back({std::move(child), record->collider,
                            key.position + key.rotation * (key.center * key.scale), key.rotation, volume});
    }
    // The centre of mass: volume-weighted centre of the solid volumes.
    float total = 0;
    Vec3 com(0);
    for (auto& c : children) {
        total += c.volume;
        com += c.position * c.volume;
    }
    o.com = o.rigidbody && total > 0 ? com / total : Vec3(0);
    glm::mat3 inertia(0);
    for (auto& c : children) {
        btTransform local(ToBt(c.rotation), ToBt(c.position - o.com));
        shape->addChildShape(local, c.shape.get());
        if (total > 0) inertia += ChildInertia(*c.shape, c.volume / total, c.rotation, c.position - o.com);
        o.parts.push_back(c.collider);
        o.childShapes.push_back(std::move(c.shape));
    }
    o.inertiaPerKg = children.empty()
                         ? Vec3(0.1f)
                         : glm::max(Vec3(inertia[0][0], inertia[1][1], inertia[2][2]), Vec3(1e-6f));
    o.body->setCollisionShape(shape.get());
    o.shape = std::move(shape);
    o.mass = -1;  // mass properties to re-apply
    o.body->setWorldTransform(o.BodyTransform(o.syncedPosition, o.syncedRotation));
    o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
    o.dirty = false;
}

void Physics::Impl::SetMass(PhysicsObject& o, float mass) {
    btRigidBody& b = *o.body;
    b.setMassProps(mass, ToBt(o.inertiaPerKg * mass));
    b.updateInertiaTensor();
    b.setGravity(b.getGravity());  // the weight is kept per kg: refresh it for the new mass
    o.mass = mass;
}

void Physics::Impl::Sync() {
    // 1. Which object each volume belongs to, and whether its shape changed.
    for (auto& [id, record] : colliders) {
        Collider& c = *record->collider;
        Rigidbody* body = OwnerBody(c.node());
        bool standalone = c.isTrigger || !body;
        PhysicsObject* owner = nullptr;
        if (standalone) {
            if (!record->own) {
                auto own = std::make_unique<PhysicsObject>();
                own->id = id;
                own->node = &c.node();
                own->standalone = &c;
                own->shape = std::make_unique<btCompoundShape>();
                own->syncedPosition = c.node().Position();
                own->syncedRotation = c.node().Rotation();
                btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, own->shape.get());
                own->body = std::make_unique<btRigidBody>(info);
                own->body->setUserPointer(own.get());
                own->body->setUserIndex(id);
                record->own = std::move(own);
            }
            owner = record->own.get();
        } else if (record->own) {
            RemoveFromWorld(*record->own);
            record->own.reset();
        }
        if (!standalone) owner = &body->record_->object;
        ShapeKey key = KeyOf(c, *owner->node);
        if (owner != record->owner || !record->hasKey || !(key == record->key)) {
            if (record->owner && record->owner != owner) record->owner->dirty = true;
            owner->dirty = true;
            record->owner = owner;
            record->key = std::move(key);
            record->hasKey = true;
        }
        record->rigidbody = body;
    }

    // 2. Shapes and settings: an object re-enters the world when its shape, type or layer changed.
    if (structureDirty) {
        writeOrder.clear();
        for (auto& [id, record] : bodies) {
            record->object.depth = Depth(*record->object.node);
            writeOrder.push_back(record.get());
        }
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](BodyRecord* a, BodyRecord* b) { return a->object.depth < b->object.depth; });
        structureDirty = false;
    }
    for (auto& [id, record] : bodies) {
        PhysicsObject& o = record->object;
        Rigidbody& rb = *o.rigidbody;
        btRigidBody& b = *o.body;
        float mass = rb.mass > 0 ? rb.mass : 1e-3f;
        // Switch the type only while the body is out of the world (in place it stays frozen).
        if (o.dirty || rb.isKinematic != o.kinematic || o.node->Layer() != o.layer || !o.inWorld) {
            bool wasKinematic = o.kinematic;
            RemoveFromWorld(o);
            if (o.dirty) RebuildShape(o);
            o.kinematic = rb.isKinematic;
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
                b.forceActivationState(ACTIVE_TAG);
            }
            AddToWorld(o);  // also gives the body the world's gravity unless it is switched off
        } else if (!o.kinematic && mass != o.mass) {
            SetMass(o, mass);
            b.activate(true);
        }
        if (rb.useGravity != o.gravity) {
            o.gravity = rb.useGravity;
            if (o.gravity) {
                b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                b.setGravity(world.getGravity());
            } else {
                b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                b.setGravity(btVector3(0, 0, 0));
            }
            b.activate(true);
        }
        b.setDamping(1 - std::exp(-std::max(0.0f, rb.drag)), 1 - std::exp(-std::max(0.0f, rb.angularDrag)));
    }
    for (auto& [id, record] : colliders) {
        PhysicsObject* o = record->own.get();
        if (!o) continue;
        bool wantKinematic = record->collider->isTrigger || o->moving;
        if (o->dirty || o->node->Layer() != o->layer || !o->inWorld || wantKinematic != o->kinematic) {
            RemoveFromWorld(*o);
            if (o->dirty) RebuildShape(*o);
            btRigidBody& b = *o->body;
            int flags = b.getCollisionFlags() &
                        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            if (record->collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (wantKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b.setCollisionFlags(flags);
            o->kinematic = wantKinematic;
            AddToWorld(*o);
            // Added after the flags: a kinematic volume stays awake so that it sees sleeping bodies.
            b.forceActivationState(wantKinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
    }

    // 3. Poses: queued moves, kinematic bodies and static volumes follow their nodes, moved dynamic nodes
    // teleport their bodies.
    for (auto& [id, record] : bodies) {
        PhysicsObject& o = record->object;
        QueuedPush& push = record->push;
        if (push.movePosition || push.moveRotation) {
            o.node->SetPositionAndRotation(push.movePosition.value_or(o.node->Position()),
                                           push.moveRotation.value_or(o.node->Rotation()));
            push.movePosition.reset();
            push.moveRotation.reset();
        }
        Vec3 p = o.node->Position();
        Quat q = o.node->Rotation();
        if (p == o.syncedPosition && q == o.syncedRotation) continue;
        o.syncedPosition = p;
        o.syncedRotation = q;
        o.body->setWorldTransform(o.BodyTransform(p, q));
        if (!o.kinematic) {
            o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
            o.body->activate(true);
        }
        aabbsStale = true;
    }
    for (auto& [id, record] : colliders) {
        PhysicsObject* o = record->own.get();
        if (!o) continue;
        Vec3 p = o->node->Position();
        Quat q = o->node->Rotation();
        if (p == o->syncedPosition && q == o->syncedRotation) continue;
        o->syncedPosition = p;
        o->syncedRotation = q;
        o->body->setWorldTransform(o->BodyTransform(p, q));
        if (!o->kinematic) {
            // a static volume that moves is kinematic from the next sync on
            o->moving = true;
            o->body->setInterpolationWorldTransform(o->body->getWorldTransform());
        }
        aabbsStale = true;
    }

    // 4. Joints form once both bodies are in the world.
    for (auto& [id, joint] : joints) {
        if (joint->constraint) continue;
        Joint& j = *joint->joint;
        Rigidbody* own = j.node().Get<Rigidbody>();
        Rigidbody* other = j.connectedBody.Get();
        if (!own || !other || !own->record_ || !other->record_ || own == other) continue;
        joint->a = other->record_;
        joint->b = own->record_;
        btRigidBody& a = *joint->a->object.body;
        btRigidBody& b = *joint->b->object.body;
        if (!joint->framed) {
            btTransform frame(ToBt(j.node().Rotation()), ToBt(j.node().TransformPoint(j.anchor)));
            joint->frameA = a.getWorldTransform().inverse() * frame;
            joint->frameB = b.getWorldTransform().inverse() * frame;
            joint->framed = true;
        }
        joint->constraint =
            std::make_unique<btGeneric6DofSpring2Constraint>(a, b, joint->frameA, joint->frameB);
        joint->constraint->setLinearLowerLimit(btVector3(0, 0, 0));
        joint->constraint->setLinearUpperLimit(btVector3(0, 0, 0));
        joint->constraint->setAngularLowerLimit(ToBt(j.angularLower));
        joint->constraint->setAngularUpperLimit(ToBt(j.angularUpper));
        world.addConstraint(joint->constraint.get(), true);
    }
}

void Physics::Impl::SyncForQuery() {
    Sync();
    if (aabbsStale) {
        world.updateAabbs();
        aabbsStale = false;
    }
}

void Physics::Impl::DropJoint(JointRecord& joint) {
    if (!joint.constraint) return;
    world.removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    joint.a = joint.b = nullptr;
}

// The step -------------------------------------------------------------------------------------------------

void Physics::FixedStep(float dt) {
    Impl& impl = *impl_;
    impl.Sync();
    for (auto& [id, record] : impl.bodies) impl.ApplyPushes(*record, dt);
    impl.world.stepSimulation(dt, 0);
    impl.WriteBack();
    impl.aabbsStale = true;
}

void Physics::Impl::ApplyPushes(BodyRecord& record, float dt) {
    QueuedPush& q = record.push;
    PhysicsObject& o = record.object;
    if (o.IsDynamic() && o.inWorld) {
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
    std::optional<Vec3> movePosition = q.movePosition;
    std::optional<Quat> moveRotation = q.moveRotation;
    q = QueuedPush{};
    q.movePosition = movePosition;
    q.moveRotation = moveRotation;
}

void Physics::Impl::WriteBack() {
    for (BodyRecord* record : writeOrder) {
        PhysicsObject& o = record->object;
        if (!o.IsDynamic() || !o.inWorld || !o.body->isActive()) continue;
        const btTransform& t = o.body->getWorldTransform();
        Quat q = ToQuat(t.getRotation());
        o.node->SetPositionAndRotation(ToVec(t.getOrigin()) - q * o.com, q);
        o.syncedPosition = o.node->Position();
        o.syncedRotation = o.node->Rotation();
    }
}

// Triggers -------------------------------------------------------------------------------------------------

void Physics::AfterFixedStep() {
    impl_->UpdateTriggers();
}

void Physics::Impl::UpdateTriggers() {
    std::vector<std::pair<int, int>> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* a = static_cast<PhysicsObject*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsObject*>(m->getBody1()->getUserPointer());
        if (!a || !b) continue;
        bool anyTrigger =
            (a->standalone && a->standalone->isTrigger) || (b->standalone && b->standalone->isTrigger);
        if (!anyTrigger) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& point = m->getContactPoint(k);
            if (point.getDistance() > 0) continue;
            Collider* ca = a->PartAt(point.m_index0);
            Collider* cb = b->PartAt(point.m_index1);
            if (!ca || !cb || !ca->record_ || !cb->record_ || (!ca->isTrigger && !cb->isTrigger)) continue;
            Rigidbody* ra = ca->record_->rigidbody;
            Rigidbody* rb = cb->record_->rigidbody;
            // like a common engine: some body must take part, and a body does not trigger itself
            if ((!ra && !rb) || ra == rb) continue;
            now.emplace_back(std::min(ca->Id(), cb->Id()), std::max(ca->Id(), cb->Id()));
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<std::pair<int, int>> entered, exited;
    std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(),
                        std::back_inserter(entered));
    std::set_difference(touching.begin(), touching.end(), now.begin(), now.end(), std::back_inserter(exited));
    auto collider = [this](int id) -> Collider* {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : it->second->collider;
    };
    // Callbacks may enable, disable or destroy volumes: hold the events as refs and re-check each one.
    struct Event {
        Ref<Collider> a, b;
        std::pair<int, int> pair;
        bool enter;
    };
    std::vector<Event> events;
    for (auto& p : exited) events.push_back({collider(p.first), collider(p.second), p, false});
    for (auto& p : entered) events.push_back({collider(p.first), collider(p.second), p, true});
    touching = std::move(now);
    for (Event& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.enter && !std::binary_search(touching.begin(), touching.end(), e.pair)) continue;
        Notify(*a, *b, e.enter);
    }
}

void Physics::Impl::ExitAll(int colliderId) {
    std::vector<std::pair<int, int>> gone;
    std::erase_if(touching, [&](const std::pair<int, int>& p) {
        bool hit = p.first == colliderId || p.second == colliderId;
        if (hit) gone.push_back(p);
        return hit;
    });
    for (auto& p : gone) {
        auto a = colliders.find(p.first), b = colliders.find(p.second);
        if (a == colliders.end() || b == colliders.end()) continue;
        Notify(*a->second->collider, *b->second->collider, false);
    }
}

void Physics::Impl::Notify(Collider& a, Collider& b, bool enter) {
    auto tell = [enter](Node& node, Collider& other) {
        Ref<Node> alive(node);
        Ref<Collider> otherAlive(other);
        for (size_t i = 0; alive && otherAlive && i < node.Behaviours().size(); ++i) {
            Behaviour* behaviour = node.Behaviours()[i].get();
            if (!behaviour->IsActiveAndEnabled()) continue;
            RunHook(*behaviour, [&] {
                if (enter)
                    behaviour->OnTriggerEnter(other);
                else
                    behaviour->OnTriggerExit(other);
            });
        }
    };
    Ref<Collider> first(a), second(b);
    tell(a.node(), b);
    if (first && second) tell(b.node(), a);
}

}  // namespace engine
