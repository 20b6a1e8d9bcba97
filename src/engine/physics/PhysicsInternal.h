#pragma once

// The Bullet side of the physics module; included only by src/engine/physics and src/engine/puppet.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

/// One btRigidBody in the world: a Rigidbody's body, or a standalone volume (static or trigger).
struct PhysicsObject {
    int id = 0;  // the Rigidbody's or the standalone collider's id
    Node* node = nullptr;
    Rigidbody* rigidbody = nullptr;
    Collider* standalone = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<Collider*> parts;  // compound child index -> collider
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool dirty = true;        // the shape is to be rebuilt
    Vec3 com{0};              // centre of mass in the node's unscaled frame
    Vec3 inertiaPerKg{0.1f};  // principal moments of inertia for 1 kg
    Vec3 syncedPosition{0};   // the node's world pose last written or read
    Quat syncedRotation{1, 0, 0, 0};
    int layer = -1;
    bool kinematic = false;
    bool gravity = true;
    float mass = 0;
    bool moving = false;  // a static volume whose node has moved: kinematic from then on
    int depth = 0;

    Collider* PartAt(int index) const {
        if (index >= 0 && static_cast<size_t>(index) < parts.size()) return parts[static_cast<size_t>(index)];
        return parts.empty() ? nullptr : parts[0];
    }
    bool IsDynamic() const { return rigidbody && !kinematic; }
    btTransform BodyTransform(Vec3 position, Quat rotation) const {
        return btTransform(ToBt(rotation), ToBt(position + rotation * com));
    }
};

/// What a volume's Bullet shape is made from; a change rebuilds it.
struct ShapeKey {
    ColliderShape type = ColliderShape::Box;
    Vec3 dims{0};
    int direction = 1;
    Vec3 center{0};
    Vec3 scale{1};
    Vec3 position{0};  // pose in its object's node frame
    Quat rotation{1, 0, 0, 0};
    bool trigger = false;
    std::vector<Vec3> points;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    PhysicsObject* owner = nullptr;      // the object holding its shape
    Rigidbody* rigidbody = nullptr;      // the body it moves with
    std::unique_ptr<PhysicsObject> own;  // standalone object of a trigger or static volume
    ShapeKey key;
    bool hasKey = false;
};

/// Pushes queued for the next fixed step, by how they scale.
struct QueuedPush {
    Vec3 force{0}, impulse{0}, acceleration{0}, velocityChange{0};
    Vec3 torque{0}, angularImpulse{0}, angularAcceleration{0}, angularVelocityChange{0};
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
};

struct BodyRecord {
    PhysicsObject object;
    QueuedPush push;
};

struct JointRecord {
    Joint* joint = nullptr;
    int id = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyRecord* a = nullptr;  // the connected body
    BodyRecord* b = nullptr;  // the joint's own body
    bool framed = false;
    btTransform frameA, frameB;
};

struct Physics::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::map<int, std::unique_ptr<ColliderRecord>> colliders;
    std::map<int, std::unique_ptr<BodyRecord>> bodies;
    std::map<int, std::unique_ptr<JointRecord>> joints;
    std::vector<BodyRecord*> writeOrder;  // dynamic write-back: parents before children, then by id
    std::array<int, 32> layerMasks;
    std::vector<std::pair<int, int>> touching;  // trigger pairs (lower id, higher id), sorted
    int nextId = 1;
    bool structureDirty = true;
    bool aabbsStale = true;

    /// Brings the world up to date with the scene: shapes, settings, kinematic and static poses, joints.
    void Sync();
    void SyncForQuery();
    void RemoveFromWorld(PhysicsObject& object);
    void AddToWorld(PhysicsObject& object);
    void RebuildShape(PhysicsObject& object);
    void SetMass(PhysicsObject& object, float mass);
    void ApplyPushes(BodyRecord& record, float dt);
    void WriteBack();
    void UpdateTriggers();
    void Notify(Collider& a, Collider& b, bool enter);
    void ExitAll(int colliderId);
    void DropJoint(JointRecord& joint);
    /// The impulse and the point of a radial push on `record`; false when it is out of reach.
    bool Explosion(BodyRecord& record, float force, Vec3 centre, float radius, float upwardsModifier,
                   Vec3& push, Vec3& point);
};

/// The Bullet body of a registered Rigidbody; null when it is not registered.
btRigidBody* BulletBody(Rigidbody& body);

}  // namespace engine
