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
/// static volume still follows its node when the node moves). Its settings may change at any time
/// through their setters: the change is picked up before the next fixed step or query (each setter tells
/// the physics module, which looks again only at what it was told of). Sizes are in the node's units
/// (lossy scale applies). Layer and tag are its node's.
class Collider : public Behaviour {
  public:
    /// The largest size, radius or offset (each coordinate) a data file may give a volume, in world
    /// units: ten kilometres, far beyond any level, so that no volume is larger than the world.
    static constexpr float kMaxExtent = 10000;
    /// Designer fields: "isTrigger", "center".
    static void Fields(FieldBinder& b);

    /// A trigger reports enter/exit (OnTriggerEnter/Exit on both nodes) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { Set(isTrigger_, trigger); }
    /// Offset of the volume from the node's origin, in the node's frame.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center) { Set(center_, center); }

    virtual ColliderShape Shape() const = 0;
    /// The body this volume moves with; null for a static volume. Valid until the next frame.
    Rigidbody* attachedRigidbody() const;
    /// Stable id given at the first registration (0 before): creation order, used to order results.
    int Id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// Sets a field of the volume's shape, telling the physics module when the value changes.
    template <class V>
    void Set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        Changed();
    }

  private:
    friend class Physics;
    void Changed();
    bool isTrigger_ = false;
    Vec3 center_{0};
    ModuleLink<Physics> physics_;
    ColliderRecord* record_ = nullptr;
    int id_ = 0;
};

/// A box of `size` (full edge lengths) centred at `center`.
class BoxCollider : public Collider {
  public:
    static void Fields(FieldBinder& b);
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size) { Set(size_, size); }
    ColliderShape Shape() const override { return ColliderShape::Box; }

  private:
    Vec3 size_{1};
};

class SphereCollider : public Collider {
  public:
    static void Fields(FieldBinder& b);
    float radius() const { return radius_; }
    void SetRadius(float radius) { Set(radius_, radius); }
    ColliderShape Shape() const override { return ColliderShape::Sphere; }

  private:
    float radius_ = 0.5f;
};

/// A capsule along the node's axis `direction` (0 x, 1 y, 2 z); `height` is the full length, caps included
/// (a height below 2·radius gives a sphere).
class CapsuleCollider : public Collider {
  public:
    /// Designer fields: "radius", "height" and "direction" by name ("x", "y", "z") or number.
    static void Fields(FieldBinder& b);
    float radius() const { return radius_; }
    void SetRadius(float radius) { Set(radius_, radius); }
    float height() const { return height_; }
    void SetHeight(float height) { Set(height_, height); }
    int direction() const { return direction_; }
    void SetDirection(int direction) { Set(direction_, direction); }
    ColliderShape Shape() const override { return ColliderShape::Capsule; }

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

/// The convex hull of `points` (node space). Only convex volumes are supported: a concave mesh is
/// treated as its hull. Fewer than 4 points give no volume.
class MeshCollider : public Collider {
  public:
    static void Fields(FieldBinder& b);
    const std::vector<Vec3>& points() const { return points_; }
    void SetPoints(std::vector<Vec3> points) { Set(points_, points); }
    bool convex = true;
    ColliderShape Shape() const override { return ColliderShape::ConvexMesh; }

  private:
    std::vector<Vec3> points_;
};

}  // namespace engine
