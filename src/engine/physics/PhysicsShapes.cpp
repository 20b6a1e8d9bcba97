#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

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

ShapeKey KeyOf(const Collider& c, const Node& frame) {
    ShapeKey key;
    key.type = c.Shape();
    key.center = c.center();
    key.scale = glm::abs(c.node().LossyScale());
    key.trigger = c.isTrigger();
    if (&c.node() != &frame) RelativePose(c.node(), frame, key.position, key.rotation);
    switch (key.type) {
        case ColliderShape::Box:
            key.dims = static_cast<const BoxCollider&>(c).size();
            break;
        case ColliderShape::Sphere:
            key.dims = Vec3(static_cast<const SphereCollider&>(c).radius(), 0, 0);
            break;
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<const CapsuleCollider&>(c);
            key.dims = Vec3(capsule.radius(), capsule.height(), 0);
            key.direction = static_cast<int8_t>(std::clamp(capsule.direction(), 0, 2));
            break;
        }
        case ColliderShape::ConvexMesh:
            key.points = static_cast<const MeshCollider&>(c).points();
            break;
    }
    return key;
}

void Physics::Impl::RebuildShape(PhysicsObject& o) {
    struct Child {
        std::unique_ptr<btCollisionShape> shape;
        Collider* collider;
        Vec3 position;
        Quat rotation;
        float volume;
        bool trigger;
        PhysicsObject::PartTag tag;
    };
    std::vector<Child> children;
    for (int id : o.members) {
        ColliderRecord* record = FindCollider(id);
        if (!record) continue;
        const ShapeKey& key = record->key;
        float volume = 0;
        auto child = MakeShape(key, volume);
        if (!child) continue;
        children.push_back({std::move(child),
                            record->collider,
                            key.position + key.rotation * (key.center * key.scale),
                            key.rotation,
                            volume,
                            key.trigger,
                            {record->id, record->body, key.trigger}});
    }
    // One part not turned against the node is Bullet's own shape, placed at the part's centre. A trigger
    // stays a compound: Bullet drops a compound's contacts as soon as the boxes around the parts part,
    // where a pair of plain shapes keeps a stale one after a volume jumped through the trigger's middle.
    // (The trigger pass finds its pairs among those with a compound.)
    const bool primitive =
        children.size() == 1 && children[0].rotation == Quat(1, 0, 0, 0) && !children[0].trigger;

    // The centre of mass: volume-weighted centre of the solid volumes.
    float total = 0;
    Vec3 com(0);
    for (auto& c : children) {
        total += c.volume;
        com += c.position * c.volume;
    }
    if (primitive)
        o.com = children[0].position;
    else
        o.com = o.rigidbody && total > 0 ? com / total : Vec3(0);
    glm::mat3 inertia(0);
    auto compound = primitive ? nullptr : std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Collider*> parts;
    std::vector<PhysicsObject::PartTag> tags;
    for (auto& c : children) {
        btTransform local(ToBt(c.rotation), ToBt(c.position - o.com));
        if (compound) compound->addChildShape(local, c.shape.get());
        if (total > 0) inertia += ChildInertia(*c.shape, c.volume / total, c.rotation, c.position - o.com);
        parts.push_back(c.collider);
        tags.push_back(c.tag);
        shapes.push_back(std::move(c.shape));
    }
    o.inertiaPerKg = children.empty()
                         ? Vec3(0.1f)
                         : glm::max(Vec3(inertia[0][0], inertia[1][1], inertia[2][2]), Vec3(1e-6f));
    // The body takes its new shape before the old one goes.
    o.body->setCollisionShape(compound ? static_cast<btCollisionShape*>(compound.get()) : shapes[0].get());
    o.compound = std::move(compound);
    o.childShapes = std::move(shapes);
    o.parts = std::move(parts);
    o.tags = std::move(tags);
    o.mass = -1;  // mass properties to re-apply
    o.body->setWorldTransform(o.BodyTransform(o.syncedPosition, o.syncedRotation));
    o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
    o.dirty = false;
}

}  // namespace engine
