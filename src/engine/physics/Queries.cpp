/*
 * Answers questions about the Bullet world's shapes at one moment: the nearest hit along a ray,
 * the colliders touching a capsule, and where and how hard an explosion pushes one body. Raycast
 * and OverlapCapsule first call SyncForQuery, then run a Bullet test whose callback filters
 * candidates through Accepts and turns the shape part hit into a Collider with PartAt. Explosion
 * does not sync, so its caller must, as Rigidbody::AddExplosionForce does. Probes live on the
 * stack and are never added to the world.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// A ray longer than this is cut here: float fractions of a longer one lose centimetres.
constexpr float kLongestRay = 10000;

// Tests the object's own group alone, in place of Bullet's two-way group and mask check: a mask of
// 5 takes groups 1 and 4 and refuses 2.
bool Accepts(const btBroadphaseProxy* proxy, int layerMask, bool ignoreTriggers) {
    if (!(proxy->m_collisionFilterGroup & layerMask)) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !(ignoreTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE));
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int layerMask, bool ignoreTriggers)
        : ClosestRayResultCallback(from, to), layerMask(layerMask), ignoreTriggers(ignoreTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, layerMask, ignoreTriggers);
    }
    // Bullet reports a ray hit only if it is no farther than the closest so far, so the last child
    // index stored belongs to the final hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // for a compound the "triangle index" is the child hit
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int layerMask;
    bool ignoreTriggers;
    int childIndex = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& probe, int layerMask, bool ignoreTriggers)
        : probe(probe), layerMask(layerMask), ignoreTriggers(ignoreTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, layerMask, ignoreTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points with a small gap left between the shapes; only a distance of
        // zero or less counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe may come on either side of the pair, and the part index must be taken from the
        // side that is not the probe.
        bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* object = static_cast<PhysicsObject*>(other->getUserPointer());
        if (Collider* c = object ? object->PartAt(probeFirst ? index1 : index0) : nullptr) found[c->Id()] = c;
        return 0;
    }
    const btCollisionObject& probe;
    int layerMask;
    bool ignoreTriggers;
    // Keyed by collider id: many contact points on one collider leave one entry, and results come
    // out in id order.
    std::map<int, Collider*> found;
};

/// The deepest point of a sphere probe against one body.
struct DeepestCallback : btCollisionWorld::ContactResultCallback {
    explicit DeepestCallback(const btCollisionObject& body) : body(body) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < distance) {
            distance = cp.getDistance();
            // Takes the point on the body's surface, not the one on the probe sphere, whichever
            // way round the pair is.
            point = w0->getCollisionObject() == &body ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB();
            any = true;
        }
        return 0;
    }
    const btCollisionObject& body;
    btScalar distance = BT_LARGE_FLOAT;
    btVector3 point;
    bool any = false;
};

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& out,
                      bool ignoreTriggers) {
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    impl_->SyncForQuery();
    float distance = std::min(maxDistance, kLongestRay);
    Vec3 unit = direction / length;
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * distance);
    RayCallback callback(from, to, layerMask, ignoreTriggers);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    auto* object = static_cast<PhysicsObject*>(callback.m_collisionObject->getUserPointer());
    Collider* collider = object ? object->PartAt(callback.childIndex) : nullptr;
    if (!collider) return false;
    out.collider = collider;
    // The fraction is of the cut ray, not of maxDistance: with maxDistance 50000 the ray is 10000
    // long, and a fraction of 0.25 gives 2500.
    out.distance = callback.m_closestHitFraction * distance;
    out.point = origin + unit * out.distance;
    out.normal = glm::normalize(ToVec(callback.m_hitNormalWorld));
    return true;
}

std::vector<Collider*> Physics::OverlapCapsule(Vec3 p0, Vec3 p1, float radius, int layerMask,
                                               bool ignoreTriggers) {
    impl_->SyncForQuery();
    Vec3 axis = p1 - p0;
    float height = glm::length(axis);
    // Bullet's capsule height runs between the centres of its end spheres, so p0 and p1 are those
    // centres and the whole length is height + 2 × radius.
    btCapsuleShape shape(std::max(radius, 0.0f), height);
    btQuaternion turn = btQuaternion::getIdentity();
    // The shape stands along Y and must be turned onto the axis. When both ends coincide there is
    // no axis, and the unturned capsule is simply a sphere.
    if (height > 1e-6f) {
        Vec3 d = axis / height;
        if (glm::dot(d, kUp) < -0.9999f)
            turn = btQuaternion(btVector3(1, 0, 0), SIMD_PI);  // straight down: any half turn will do
        else
            turn = shortestArcQuat(btVector3(0, 1, 0), ToBt(d));
    }
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(turn, ToBt((p0 + p1) * 0.5f)));
    OverlapCallback callback(probe, layerMask, ignoreTriggers);
    impl_->world.contactTest(&probe, callback);
    std::vector<Collider*> found;
    for (auto& [id, c] : callback.found) found.push_back(c);
    return found;
}

bool Physics::Impl::Explosion(BodyRecord& record, float force, Vec3 centre, float radius,
                              float upwardsModifier, Vec3& push, Vec3& point) {
    if (!(radius > 0)) return false;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    btRigidBody& body = *record.object.body;
    DeepestCallback callback(body);
    world.contactPairTest(&probe, &body, callback);
    if (!callback.any) return false;
    // Penetration is negative: with radius 10 and distance -4 the surface is 6 from the centre,
    // and the strength below is 0.4 of the force.
    float d = radius + callback.distance;  // distance from the centre to the nearest surface point
    point = ToVec(callback.point);
    if (d <= 0) {
        point = ToVec(body.getCenterOfMassPosition());  // the centre is inside the body
        d = 0;
    }
    // A point reported just outside the sphere has d above radius; the clamp stops it from pulling
    // the body inwards.
    float strength = force * std::max(0.0f, 1 - d / radius);
    // Lowering the centre changes only the direction, tilting the push upwards; the falloff above
    // still uses the real centre.
    Vec3 away = point - (centre - kUp * upwardsModifier);
    float length = glm::length(away);
    push = length > 1e-6f ? away / length * strength : Vec3(0);
    return true;
}

}  // namespace engine
