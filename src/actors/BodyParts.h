#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"

namespace engine {
class Collider;
class FieldBinder;
class MeshRenderer;
class Node;
class ParticleEffect;
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

// The physical pieces of an enemy that strikes act on: severed limbs, covers that shatter, loose parts
// that drop, and a body held still until the enemy starts losing parts.

/// The mesh piece a strike severs from the enemy's body.
class CutPart : public engine::Behaviour {
  public:
    engine::Ref<engine::SkinnedMeshRenderer> Skin;  // the body part as the enemy wears it
    engine::Ref<engine::Node> Mesh;                 // the object that becomes the severed piece
    engine::Ref<engine::ParticleEffect> SeverFX;    // optional: played where the cut is made

    /// Turns the current pose of `Skin` into a free piece on `Mesh`: a convex volume, a mesh and a
    /// dynamic body of its own, detached at the skin's world pose; the skin stops drawing. Returns
    /// false, changing nothing, when the part was severed already.
    bool Cut();
    bool IsCut() const { return cut_; }
    /// Puts `material` into every slot of the piece's renderer (one slot when it has none yet), if
    /// there is a renderer.
    void SetMaterial(const engine::MaterialPtr& material);
    /// The piece's body and renderer once cut; null before.
    engine::Rigidbody* PieceBody() const;
    engine::MeshRenderer* PieceRenderer() const;

    static void Fields(engine::FieldBinder& b);

  private:
    bool cut_ = false;
};

/// A breakable cover over an attack point.
class FracturedObject : public engine::Behaviour {
  public:
    engine::Ref<engine::Node> ExplosionPoint;  // centre of the shattering push
    engine::Ref<engine::Node> FracturedView;   // the broken version, hidden until it shatters
    std::vector<engine::Ref<engine::Rigidbody>> FracturedRigidbodies;
    float Force = 100;

    void Awake() override;
    /// Swaps the object for its broken version (when it has one) and scatters the pieces.
    void Fracture();

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<FracturedObject>& t);
};

/// A loose part that every hit releases; its position is where death effects appear.
class DistortionObject : public engine::Behaviour {
  public:
    engine::Ref<engine::Rigidbody> Rigidbody;  // both on this object, set when it is authored
    engine::Ref<engine::Collider> Collider;

    void Awake() override;
    /// Releases the part where it is: detached, its volume on, its body falling. Neither argument is
    /// applied to the body; `force` is logged.
    void Hit(engine::Vec3 force, engine::Vec3 torqueForce);
    /// Fixes the part in place: no gravity, kinematic, its volume off.
    void Disable();

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<DistortionObject>& t);
};

/// Holds the rigid body on its object kinematic while it is enabled.
class LockRigidbody : public engine::Behaviour {
  public:
    engine::Ref<engine::Rigidbody> Rigidbody;

    void Awake() override;
    void Update() override;
};

}  // namespace game
