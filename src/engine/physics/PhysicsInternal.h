#pragma once

// The Bullet side of the physics module; included only by src/engine/physics and src/engine/puppet.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>
#include <array>
#include <cstdint>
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
inline int ClampLayer(int layer) {
    return std::clamp(layer, 0, 31);
}

/// One btRigidBody in the world: a Rigidbody's body, or a standalone volume (static or trigger). What
/// every step reads comes first, in one cache line.
struct alignas(64) PhysicsObject {
    Node* node = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    uint64_t syncedStamp = 0;  // the transform clock when the pose below was taken
    bool inWorld = false;
    bool dirty = true;  // the shape is to be rebuilt
    bool kinematic = false;
    bool gravity = true;
    bool moving = false;      // a static volume whose node has moved: kinematic from then on
    bool changed = false;     // a setting of its Rigidbody changed since the sync last took them
    bool sharesNode = false;  // a standalone volume sits on its node, and follows the body's moves
    int layer = -1;
    float mass = 0;
    float drag = -1, angularDrag = -1;  // the damping given to Bullet
    // Where the Bullet body sits in the node's unscaled frame: a body's centre of mass; for a standalone
    // volume with a primitive shape, the volume's centre.
    Vec3 com{0};
    Vec3 syncedPosition{0};  // the node's world pose last written or read
    Quat syncedRotation{1, 0, 0, 0};

    int id = 0;  // the Rigidbody's or the standalone collider's id
    /// What the trigger pass needs of each part, beside `parts` and kept as flat values so that a contact
    /// is resolved without following the volumes: the collider's id (0 once it has left), the id of the
    /// body it moves with (0 for none) and whether it is a trigger. Renewed whenever the sync works them
    /// out again.
    struct PartTag {
        int collider = 0;
        int body = 0;
        bool trigger = false;
    };
    std::vector<PartTag> tags;
    // The body's shape: the one part's own shape when it has one plain part, else a compound of the parts.
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<Collider*> parts;  // compound child index -> collider
    std::vector<int> members;      // ids of the colliders whose shapes it holds, in order
    Vec3 inertiaPerKg{0.1f};       // principal moments of inertia for 1 kg
    int depth = 0;

    Collider* PartAt(int index) const {
        if (index >= 0 && static_cast<size_t>(index) < parts.size()) return parts[static_cast<size_t>(index)];
        return parts.empty() ? nullptr : parts[0];
    }
    const PartTag* TagAt(int index) const {
        if (index >= 0 && static_cast<size_t>(index) < tags.size()) return &tags[static_cast<size_t>(index)];
        return tags.empty() ? nullptr : &tags[0];
    }
    bool IsDynamic() const { return rigidbody && !kinematic; }
    btTransform BodyTransform(Vec3 position, Quat rotation) const {
        return btTransform(ToBt(rotation), ToBt(position + rotation * com));
    }
};

/// What a volume's Bullet shape is made from; a change rebuilds it. The fields of the volume itself come
/// first, packed: every sync compares them.
struct ShapeKey {
    ColliderShape type = ColliderShape::Box;
    bool trigger = false;
    int8_t direction = 1;
    Vec3 dims{0};
    Vec3 center{0};
    Vec3 scale{1};
    Vec3 position{0};  // pose in its object's node frame
    Quat rotation{1, 0, 0, 0};
    std::vector<Vec3> points;
    bool operator==(const ShapeKey&) const = default;
};

/// A registered collider, in id order; `collider` is null once it has left (the record goes at the next
/// sync). What every sync reads comes first, in one cache line: the collider itself is read only once it
/// told of a change.
struct alignas(64) ColliderRecord {
    Collider* collider = nullptr;
    const Node* node = nullptr;   // the collider's node, kept here so that a sync need not read the collider
    const Node* frame = nullptr;  // the node of the object holding its shape
    uint64_t checkedStamp = 0;    // the transform clock when its owner and key were last worked out
    bool hasKey = false;
    bool onBody = false;   // its shape is part of that body's (else of its own standalone object, `own`)
    bool changed = false;  // a field of the collider changed since the sync last took them
    ShapeKey key;
    int id = 0;
    int body = 0;                        // the id of the body it moves with; 0 for none
    std::unique_ptr<PhysicsObject> own;  // standalone object of a trigger or static volume
};

/// The narrowphase of every pair with a compound of one part (each trigger volume, and a body whose one
/// part is turned against its node): Bullet's own compound algorithms, step for step and in the same
/// order (their parts' pairs and contacts come and go at the same moments, which the solver's order
/// follows), without the walks through the compound's tree and child lists. Every pair with a trigger
/// volume is listed with its contacts for the trigger pass (PhysicsPairs.cpp). A compound is never
/// changed while its body is in the world: it is rebuilt out of it.
class PairAlgorithms {
  public:
    PairAlgorithms(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);
    ~PairAlgorithms();
    /// The collision configuration's settings, with room in its pool of pair algorithms for ours (on a
    /// 32-bit target Bullet's own are smaller than ours, whose part poses do not shrink with pointers).
    static btDefaultCollisionConstructionInfo ConfigurationInfo();
    PairAlgorithms(const PairAlgorithms&) = delete;
    PairAlgorithms& operator=(const PairAlgorithms&) = delete;
    /// Puts Bullet's own algorithms back, before any pair forms (to compare the two): the trigger pass
    /// then reads every contact manifold.
    void UseBulletsOwn();
    bool Listing() const { return listing_; }

    /// A pair with a trigger volume, while its algorithm lives.
    struct TriggerPair {
        btCollisionAlgorithm* algorithm = nullptr;
        btCollisionAlgorithm* bullet = nullptr;          // Bullet's own, whose contacts are read as they are
        const btPersistentManifold* manifold = nullptr;  // else: the one part's contacts, while it has any
        bool touching = false;                           // ... and whether some point is at or below zero
    };
    std::vector<TriggerPair> triggerPairs;

    struct Creator;

  private:
    btCollisionDispatcher& dispatcher_;
    btCollisionConfiguration& configuration_;
    std::unique_ptr<Creator> creator_;
    bool listing_ = true;
};

struct BodyRecord;

/// Pushes queued for the next fixed step, by how they scale.
struct QueuedPush {
    Vec3 force{0}, impulse{0}, acceleration{0}, velocityChange{0};
    Vec3 torque{0}, angularImpulse{0}, angularAcceleration{0}, angularVelocityChange{0};
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
};

/// The pushes queued on one body since the last fixed step.
struct PendingPush {
    int body = 0;                  // the body's id; 0 once the body has left
    BodyRecord* record = nullptr;  // found at the sync, for the step that follows it
    QueuedPush push;
};

/// A registered Rigidbody, in id order; `object.rigidbody` is null once it has left (the record goes
/// at the next sync).
struct BodyRecord {
    PhysicsObject object;
    int pending = -1;  // its entry in the queued pushes
};

/// A registered joint, in id order; `joint` is null once it has left.
struct JointRecord {
    Joint* joint = nullptr;
    int id = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    Rigidbody* a = nullptr;  // the connected body, while joined
    Rigidbody* b = nullptr;  // the joint's own body, while joined
    bool framed = false;
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
};

/// Records are kept by value in id order and refer to each other by id; their owners' and Bullet's
/// pointers to them are renewed (Relink) whenever records move. One that leaves stays in its place,
/// marked, until the next sync packs the lists, so that leaving costs nothing in a large world.
struct Physics::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration configuration{PairAlgorithms::ConfigurationInfo()};
    btCollisionDispatcher dispatcher{&configuration};
    PairAlgorithms pairs{dispatcher, configuration};  // outlives the world, whose pairs it makes
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<ColliderRecord> colliders;
    std::vector<BodyRecord> bodies;
    std::vector<JointRecord> joints;
    std::vector<PendingPush> pushes;
    std::vector<size_t> writeOrder;  // body indices: parents before children, then by id
    /// The dynamic bodies in the world, in write-back order, packed so that the write-back is one pass
    /// over them; worked out again at the sync after a body changed type or entered or left the world.
    struct WriteEntry {
        btRigidBody* body;
        Node* node;
        PhysicsObject* object;
    };
    std::vector<WriteEntry> writeList;
    bool writeListStale = true;
    std::array<int, 32> layerMasks;
    std::vector<std::pair<int, int>> touching;  // trigger pairs (lower id, higher id), sorted
    int triggersInWorld = 0;  // objects without contact response: no manifold else names a pair
    int nextId = 1;
    size_t goneColliders = 0, goneBodies = 0, goneJoints = 0;  // marked records
    bool bodiesChanged = true;   // the write-back order is to be worked out again
    bool ownersStale = true;     // every collider's owner is to be looked up again
    bool jointsPending = false;  // some joint has not formed yet
    // What a query reads of the broadphase may be stale: after a step (`stepped`, for the bodies) and for
    // the objects a sync moved or put in the world since the step (`staleAabbs`, none out of the world).
    bool aabbsStale = true;
    bool stepped = false;
    std::vector<btCollisionObject*> staleAabbs;
    // What tells a query or a step that the world is as the last sync left it: set when something joins
    // or leaves, a body is moved through its own calls or the layers' filters change; the transform clock
    // when the world was last known in step with the nodes (at the sync's end, or after a write-back
    // whose nodes carry nothing else) and the count of layer changes at the sync's end.
    bool syncDue = true;
    uint64_t syncClock = 0;
    uint64_t syncLayers = 0;
    bool volumeStarted = false;  // a static volume began to move at the last sync: it turns kinematic
    /// Some registered collider or Rigidbody told of a changed field since the last sync (each marks its
    /// record `changed` too): while false, the sync and a query's check read none of them.
    bool fieldsChanged = false;

    // The trigger pass's working lists, kept between steps.
    struct TriggerEvent {
        Ref<Collider> a, b;
        std::pair<int, int> pair;
        bool enter;
    };
    std::vector<std::pair<int, int>> now, entered, exited;
    std::vector<TriggerEvent> events;
    btManifoldArray manifolds;

    // Registration (PhysicsRegistration.cpp).
    void Relink(size_t colliderFrom, size_t bodyFrom, size_t jointFrom);
    void Pack();
    ColliderRecord* FindCollider(int id);
    BodyRecord* FindBody(int id);
    /// The object holding the collider's shape; null before its first sync or once that body has left.
    PhysicsObject* Owner(ColliderRecord& record);
    /// The body a collider moves with, or null.
    Rigidbody* BodyOf(const ColliderRecord& record);
    /// The body's pushes for the next step; `move` when the caller sets a move, which a query must see.
    QueuedPush& Queue(BodyRecord& record, bool move = false);

    // Keeping the world in step with the scene (PhysicsSync.cpp).
    /// Brings the world up to date with the scene: shapes, settings, kinematic and static poses, joints.
    void Sync();
    void SyncForQuery();
    void RefreshAabbs();
    bool Settled() const;
    static bool BodySettled(const BodyRecord& record);
    static bool VolumeSettled(const ColliderRecord& record);
    void CheckCollider(ColliderRecord& record);
    void OrderWriteBack();
    void ListWriteBack();
    void ApplyQueuedMoves();
    void ApplyBodySettings(BodyRecord& record);
    void ApplyVolumeSettings(ColliderRecord& record);
    void FollowNode(PhysicsObject& object);
    void FormJoints();
    void RemoveFromWorld(PhysicsObject& object);
    void AddToWorld(PhysicsObject& object);
    void SetMass(PhysicsObject& object, float mass);
    void DropJoint(JointRecord& joint);

    // Shapes (PhysicsShapes.cpp).
    void RebuildShape(PhysicsObject& object);

    // The step (PhysicsStep.cpp).
    void ApplyPushes(float dt);
    void WriteBack();

    // Triggers (PhysicsTriggers.cpp).
    void UpdateTriggers();
    void FindTouching(const btPersistentManifold& manifold);
    void Notify(Collider& a, Collider& b, bool enter);
    void ExitAll(int colliderId);

    /// The impulse and the point of a radial push on `record`; false when it is out of reach.
    bool Explosion(BodyRecord& record, float force, Vec3 centre, float radius, float upwardsModifier,
                   Vec3& push, Vec3& point);
};

/// What a volume's shape is made from, with its pose in `frame`'s node frame.
ShapeKey KeyOf(const Collider& collider, const Node& frame);
/// The Bullet body of a registered Rigidbody; null when it is not registered.
btRigidBody* BulletBody(Rigidbody& body);

}  // namespace engine
