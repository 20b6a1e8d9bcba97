#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"
#include "engine/math/Types.h"

namespace engine {

class FieldBinder;
class Physics;
class Rigidbody;
struct ColliderRecord;

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, ConvexMesh };

/// A collision or trigger volume on a node. It takes part in physics while it is active and enabled; it
/// belongs to the nearest enabled Rigidbody on its node or an ancestor, and without one it is static (a
/// static volume still follows its node when the node moves). Its fields may change at any time: the
/// change is picked up before the next fixed step or query. Sizes are in the node's units (lossy scale
/// applies). Layer and tag are its node's.
class Collider : public Behaviour {
  public:
    /// The largest size, radius or offset (each coordinate) a data file may give a volume, in world
    /// units: ten kilometres, far beyond any level, so that no volume is larger than the world.
    static constexpr float kMaxExtent = 10000;
    /// Designer fields: "isTrigger", "center".
    static void Fields(FieldBinder& b);

    /// A trigger reports enter/exit (OnTriggerEnter/Exit on both nodes) and pushes nothing.
    bool isTrigger = false;
    /// Offset of the volume from the node's origin, in the node's frame.
    Vec3 center{0};

    virtual ColliderShape Shape() const = 0;
    /// The body this volume moves with; null for a static volume. Valid until the next frame.
    Rigidbody* attachedRigidbody() const;
    /// Stable id given at the first registration (0 before): creation order, used to order results.
    int Id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    ModuleLink<Physics> physics_;
    ColliderRecord* record_ = nullptr;
    int id_ = 0;
};

/// A box of `size` (full edge lengths) centred at `center`.
class BoxCollider : public Collider {
  public:
    static void Fields(FieldBinder& b);
    Vec3 size{1};
    ColliderShape Shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
  public:
    static void Fields(FieldBinder& b);
    float radius = 0.5f;
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
};

/// A capsule along the node's axis `direction` (0 x, 1 y, 2 z); `height` is the full length, caps included
/// (a height below 2·radius gives a sphere).
class CapsuleCollider : public Collider {
  public:
    /// Designer fields: "radius", "height" and "direction" by name ("x", "y", "z") or number.
    static void Fields(FieldBinder& b);
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
};

/// The convex hull of `points` (node space). Only convex volumes are supported: a concave mesh is
/// treated as its hull. Fewer than 4 points give no volume.
class MeshCollider : public Collider {
  public:
    static void Fields(FieldBinder& b);
    std::vector<Vec3> points;
    bool convex = true;
    ColliderShape Shape() const override { return ColliderShape::ConvexMesh; }
};

}  // namespace engine
