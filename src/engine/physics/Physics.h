#pragma once

#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;

inline constexpr int kAllLayers = -1;
inline constexpr int kIgnoreRaycastLayer = 2;
/// Every layer but "ignore raycast".
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    /// The body the hit volume moves with; null for a static volume.
    Rigidbody* rigidbody() const;
};

/// The physics world: rigid bodies, volumes, triggers and queries. Get it with
/// `App::Current().Get<Physics>()`. Each fixed step it moves kinematic bodies and static volumes to their
/// nodes, applies queued pushes, steps once and writes dynamic bodies back to their nodes; after the step
/// it reports trigger enter/exit. A volume's group is `1 << node.Layer()`; layers collide per the matrix
/// (all pairs by default). Results are deterministic: everything is ordered by creation ids.
class Physics : public Module {
  public:
    Physics();
    ~Physics() override;

    /// m/s²; (0, −9.81, 0) by default.
    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    /// Whether volumes on layers `a` and `b` (0..31) collide and see each other as triggers.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    /// The nearest volume on `layerMask` hit by the ray within `maxDistance` (world units; infinity
    /// allowed); a ray starting inside a volume does not hit it. `out` is written only on a hit.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& out,
                 bool ignoreTriggers = false);
    /// Volumes on `layerMask` overlapping the capsule with sphere centres `p0`, `p1`, ordered by collider
    /// id. The pointers are valid until a volume is destroyed.
    std::vector<Collider*> OverlapCapsule(Vec3 p0, Vec3 p1, float radius, int layerMask, bool ignoreTriggers);

    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    /// Volumes and bodies currently registered (active and enabled).
    size_t ColliderCount() const;
    size_t BodyCount() const;

    struct Impl;
    /// The Bullet side, for the engine's own physics and puppet code.
    Impl& Internal() { return *impl_; }

  private:
    // Volumes, bodies and joints join while they are enabled (through their ModuleLink).
    template <class M>
    friend class ModuleLink;
    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Join(Rigidbody& body);
    void Leave(Rigidbody& body);
    void Join(Joint& joint);
    void Leave(Joint& joint);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
