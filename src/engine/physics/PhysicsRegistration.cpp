/*
 * Keeps colliders, rigidbodies and joints in three lists sorted by id, with a `record_` pointer
 * from each component back to its record. Join inserts a record; Leave cuts its ties and marks it
 * by nulling the component pointer, so no other record shifts until Pack erases the marked ones in
 * the next full sync. Records live by value in the lists, so Relink must follow whatever moves
 * them. The lookups search by id and treat a marked record as absent.
 */
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

int IdOf(const ColliderRecord& r) {
    return r.id;
}
int IdOf(const BodyRecord& r) {
    return r.object.id;
}
int IdOf(const JointRecord& r) {
    return r.id;
}

/// The first record with an id of at least `id`, in a list kept in id order.
template <class List>
auto Slot(List& list, int id) {
    return std::lower_bound(list.begin(), list.end(), id,
                            [](const auto& r, int wanted) { return IdOf(r) < wanted; });
}

bool Gone(const ColliderRecord& r) {
    return !r.collider;
}
bool Gone(const BodyRecord& r) {
    return !r.object.rigidbody;
}
bool Gone(const JointRecord& r) {
    return !r.joint;
}

/// Puts `record` in its place in `list`, taking over the marked record of the same id when the object
/// left and came back before the lists were packed (`gone` counts one less then). Returns from which
/// index on records have moved.
template <class List, class Record>
size_t Place(List& list, Record record, size_t& gone) {
    auto at = Slot(list, IdOf(record));
    if (at != list.end() && IdOf(*at) == IdOf(record)) {
        *at = std::move(record);
        // The record taken over is a marked one: a component still registered has its `record_`
        // set, and Join returns before reaching here.
        --gone;
        return static_cast<size_t>(at - list.begin());
    }
    const auto* before = list.data();
    size_t index = static_cast<size_t>(at - list.begin());
    list.insert(at, std::move(record));
    // With ids 3, 5, 9, inserting 7 gives index 2, and the record of 9 shifts. If the insert
    // reallocated, every record has a new address, so relinking starts at 0.
    return list.data() == before ? index : 0;
}

}  // namespace

void Physics::Join(Collider& collider) {
    if (collider.record_) return;
    impl_->syncDue = true;
    // Leave does not clear the id, so a collider that comes back finds its old place in the order.
    if (!collider.id_) collider.id_ = impl_->nextId++;
    ColliderRecord record;
    record.id = collider.id_;
    record.collider = &collider;
    record.node = &collider.node();
    size_t from = Place(impl_->colliders, std::move(record), impl_->goneColliders);
    // Passing the size of the other two lists makes Relink skip them.
    impl_->Relink(from, impl_->bodies.size(), impl_->joints.size());
}

void Physics::Leave(Collider& collider) {
    if (!collider.record_) return;
    impl_->syncDue = true;
    // The exits go out while the volume still exists; their callbacks may change the lists.
    impl_->ExitAll(collider.id_);
    // Read only after the exits: a callback may have moved the record, or made this collider leave
    // already.
    ColliderRecord* record = collider.record_;
    if (!record) return;
    if (PhysicsObject* owner = impl_->Owner(*record)) {
        owner->dirty = true;
        std::erase(owner->members, record->id);
        // Tags are zeroed, not erased, so they stay aligned with the owner's parts until
        // RebuildShape replaces both.
        for (PhysicsObject::PartTag& tag : owner->tags)
            if (tag.collider == record->id) tag.collider = 0;
    }
    // The world holds a raw pointer to the body, so it must let go before `own` is reset.
    if (record->own) impl_->RemoveFromWorld(*record->own);
    collider.record_ = nullptr;
    record->collider = nullptr;
    record->own.reset();
    ++impl_->goneColliders;
}

void Physics::Join(Rigidbody& rigidbody) {
    if (rigidbody.record_) return;
    impl_->syncDue = true;
    if (!rigidbody.id_) rigidbody.id_ = impl_->nextId++;
    BodyRecord record;
    PhysicsObject& o = record.object;
    o.id = rigidbody.id_;
    o.node = &rigidbody.node();
    o.rigidbody = &rigidbody;
    o.compound = std::make_unique<btCompoundShape>();
    o.syncedPosition = o.node->Position();
    o.syncedRotation = o.node->Rotation();
    o.syncedStamp = Node::TransformClock();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, o.compound.get(), btVector3(0.1f, 0.1f, 0.1f));
    o.body = std::make_unique<btRigidBody>(info);
    o.body->setWorldTransform(o.BodyTransform(o.syncedPosition, o.syncedRotation));
    o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
    // The user pointer has to wait for Relink, since the object still moves with its record into
    // the list.
    o.body->setUserIndex(o.id);
    size_t from = Place(impl_->bodies, std::move(record), impl_->goneBodies);
    impl_->Relink(impl_->colliders.size(), from, impl_->joints.size());
    impl_->bodiesChanged = impl_->ownersStale = true;
}

void Physics::Leave(Rigidbody& rigidbody) {
    BodyRecord* record = rigidbody.record_;
    if (!record) return;
    impl_->syncDue = true;
    // Constraints refer to both bodies, so they go before the body does. DropJoint leaves the
    // joint pending, to form again if the body returns.
    for (JointRecord& joint : impl_->joints)
        if (joint.a == &rigidbody || joint.b == &rigidbody) impl_->DropJoint(joint);
    impl_->RemoveFromWorld(record->object);
    // The entry stays, with body 0, because other records hold indices into `pushes`;
    // ApplyQueuedMoves finds no record for it.
    if (record->pending >= 0) impl_->pushes[static_cast<size_t>(record->pending)].body = 0;
    rigidbody.record_ = nullptr;
    record->object.rigidbody = nullptr;
    ++impl_->goneBodies;
    // its volumes look for their owners again at the next sync
    impl_->bodiesChanged = impl_->ownersStale = true;
}

void Physics::Join(Joint& joint) {
    if (joint.record_) return;
    impl_->syncDue = true;
    JointRecord record;
    record.joint = &joint;
    record.id = impl_->nextId++;  // the newest: it goes at the end
    size_t from = Place(impl_->joints, std::move(record), impl_->goneJoints);
    impl_->Relink(impl_->colliders.size(), impl_->bodies.size(), from);
    impl_->jointsPending = true;
}

void Physics::Leave(Joint& joint) {
    JointRecord* record = joint.record_;
    if (!record) return;
    // The full sync this forces runs Pack before FormJoints, which dereferences each record's
    // joint unchecked.
    impl_->syncDue = true;
    impl_->DropJoint(*record);
    joint.record_ = nullptr;
    record->joint = nullptr;
    ++impl_->goneJoints;
}

void Physics::Impl::Relink(size_t colliderFrom, size_t bodyFrom, size_t jointFrom) {
    for (size_t i = bodyFrom; i < bodies.size(); ++i) {
        PhysicsObject& o = bodies[i].object;
        if (!o.rigidbody) continue;
        o.rigidbody->record_ = &bodies[i];
        // The object sits inside the record, so Bullet's pointer to it goes stale whenever the
        // record moves.
        o.body->setUserPointer(&o);
    }
    for (size_t i = colliderFrom; i < colliders.size(); ++i)
        if (colliders[i].collider) colliders[i].collider->record_ = &colliders[i];
    for (size_t i = jointFrom; i < joints.size(); ++i)
        if (joints[i].joint) joints[i].joint->record_ = &joints[i];
}

void Physics::Impl::Pack() {
    if (!goneColliders && !goneBodies && !goneJoints) return;
    std::erase_if(colliders, [](const ColliderRecord& r) { return Gone(r); });
    std::erase_if(bodies, [](const BodyRecord& r) { return Gone(r); });
    std::erase_if(joints, [](const JointRecord& r) { return Gone(r); });
    goneColliders = goneBodies = goneJoints = 0;
    Relink(0, 0, 0);
    // The write list points at objects inside the body records, which the erase may have shifted.
    writeListStale = true;
}

ColliderRecord* Physics::Impl::FindCollider(int id) {
    auto it = Slot(colliders, id);
    // The search may stop at a higher id: looking for 5 among 3 and 9 lands on 9.
    return it != colliders.end() && it->id == id && it->collider ? &*it : nullptr;
}

BodyRecord* Physics::Impl::FindBody(int id) {
    auto it = Slot(bodies, id);
    return it != bodies.end() && it->object.id == id && it->object.rigidbody ? &*it : nullptr;
}

PhysicsObject* Physics::Impl::Owner(ColliderRecord& record) {
    if (record.own) return record.own.get();
    BodyRecord* body = record.onBody ? FindBody(record.body) : nullptr;
    return body ? &body->object : nullptr;
}

// Differs from Owner for a trigger on a body: the trigger has its own object, yet `body` still
// names the Rigidbody above it.
Rigidbody* Physics::Impl::BodyOf(const ColliderRecord& record) {
    BodyRecord* body = record.body ? FindBody(record.body) : nullptr;
    return body ? body->object.rigidbody : nullptr;
}

// Gathers a body's pushes in one entry, found through `pending` (negative when there is none). The
// reference holds only until another body's first push grows the list. A move also makes a sync
// due, while forces wait for the step.
QueuedPush& Physics::Impl::Queue(BodyRecord& record, bool move) {
    syncDue = syncDue || move;
    if (record.pending < 0) {
        record.pending = static_cast<int>(pushes.size());
        pushes.push_back({record.object.id, nullptr, {}});
    }
    return pushes[static_cast<size_t>(record.pending)].push;
}

}  // namespace engine
