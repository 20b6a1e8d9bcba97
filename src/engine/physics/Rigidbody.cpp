/*
 * Holds a body's settings and passes calls on to the physics module, with record_ deciding the
 * route: it is null while the body is out of the world. Changed settings only raise flags here,
 * velocities go straight to the Bullet body, and pushes and moves are gathered through Queued for
 * the next fixed step. Velocity writes and pushes are dropped on an unregistered or kinematic
 * body, whereas moves are accepted for both.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/data/FieldBinder.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

// Through the setters, as a volume's fields: a value read into a body already in the world reaches
// the physics module.
void Rigidbody::Fields(FieldBinder& b) {
    // The limits bind values read from data; SetMass called from code stores whatever it is given.
    b.Property("mass", &Rigidbody::SetMass, Limits::Between(kMinMass, kMaxMass));
    b.Property("drag", &Rigidbody::SetDrag, Limits::Between(0, kMaxDrag));
    b.Property("angularDrag", &Rigidbody::SetAngularDrag, Limits::Between(0, kMaxDrag));
    b.Property("isKinematic", &Rigidbody::SetKinematic);
    b.Property("useGravity", &Rigidbody::SetUseGravity);
}

void Rigidbody::Methods(MethodTable<Rigidbody>& t) {
    t.Add("WakeUp", &Rigidbody::WakeUp);
}

// Flags both this body and the module as a whole, and leaves the Bullet body as it is. The field
// itself is already new, so velocity() reads zero straight after SetKinematic(true).
void Rigidbody::Changed() {
    if (!record_) return;  // a body out of the world is looked at whole when it joins
    record_->object.changed = true;
    physics_.Get()->Internal().fieldsChanged = true;
}

void Rigidbody::OnEnable() {
    physics_.Join(*this);
}

void Rigidbody::OnDisable() {
    physics_.Leave(*this);
}

Vec3 Rigidbody::velocity() const {
    return record_ && !isKinematic_ ? ToVec(record_->object.body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!record_ || isKinematic_) return;
    record_->object.body->setLinearVelocity(ToBt(v));
    // A sleeping body is not integrated, so without waking it the new velocity would move nothing.
    record_->object.body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return record_ && !isKinematic_ ? ToVec(record_->object.body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!record_ || isKinematic_) return;
    record_->object.body->setAngularVelocity(ToBt(w));
    record_->object.body->activate(true);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    if (!record_) return node().Position();
    // The offset is kept in the node's axes: com (0, 1, 0) on a node at (5, 0, 0) turned 90° about
    // Z gives (4, 0, 0).
    return node().Position() + node().Rotation() * record_->object.com;
}

bool Rigidbody::IsSleeping() const {
    return record_ && !record_->object.body->isActive();
}

void Rigidbody::WakeUp() {
    if (record_) record_->object.body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    // Each mode has its own sum, so repeated calls before the step add up: two impulses of 3 make
    // 6.
    QueuedPush& q = Queued();
    switch (mode) {
        case ForceMode::Force:
            q.force += force;
            break;
        case ForceMode::Impulse:
            q.impulse += force;
            break;
        case ForceMode::VelocityChange:
            q.velocityChange += force;
            break;
        case ForceMode::Acceleration:
            q.acceleration += force;
            break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    QueuedPush& q = Queued();
    switch (mode) {
        case ForceMode::Force:
            q.torque += torque;
            break;
        case ForceMode::Impulse:
            q.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            q.angularVelocityChange += torque;
            break;
        case ForceMode::Acceleration:
            q.angularAcceleration += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    AddTorque(node().Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    AddForce(force, mode);
    // The turn: r × F as a torque of the same kind (mass-scaled for the mass-free modes).
    Vec3 r = position - WorldCenterOfMass();
    // Same floor as the header gives for mass, so a mass of zero or less still yields a turn.
    float m = mass_ > 0 ? mass_ : 1e-3f;
    QueuedPush& q = Queued();
    switch (mode) {
        case ForceMode::Force:
            q.torque += glm::cross(r, force);
            break;
        case ForceMode::Impulse:
            q.angularImpulse += glm::cross(r, force);
            break;
        // A lever arm times a velocity needs the mass to become an angular impulse: r (2, 0, 0),
        // change (0, 3, 0) and mass 5 give 30 about Z.
        case ForceMode::VelocityChange:
            q.angularImpulse += glm::cross(r, force * m);
            break;
        case ForceMode::Acceleration:
            q.torque += glm::cross(r, force * m);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!record_ || isKinematic_) return;
    physics_.Get()->Internal().SyncForQuery();
    // The sync runs module code and record_ is dereferenced below, so the first test is not relied
    // on.
    if (!record_ || isKinematic_) return;
    Vec3 push, point;
    if (physics_.Get()->Internal().Explosion(*record_, force, centre, radius, upwardsModifier, push, point))
        AddForceAtPosition(push, point, mode);
}

// Dereferences record_ unchecked: every caller must test it first.
QueuedPush& Rigidbody::Queued(bool move) {
    return physics_.Get()->Internal().Queue(*record_, move);
}

// Assigned, not summed: of several calls before a step the last one wins. Out of the world there
// is no step to wait for, so the node moves at once.
void Rigidbody::MovePosition(Vec3 position) {
    if (record_)
        Queued(true).movePosition = position;
    else
        node().SetPosition(position);
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (record_)
        Queued(true).moveRotation = rotation;
    else
        node().SetRotation(rotation);
}

}  // namespace engine
