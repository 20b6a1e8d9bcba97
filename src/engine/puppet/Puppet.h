#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {

class Collider;
class FieldBinder;
class Physics;
class Rigidbody;
class Node;

/// One bone of a puppet, as given to Puppet::Build.
struct PuppetBoneDef {
    std::string name;
    /// The animated bone: the animation moves it and the body is pulled to its world pose. Not drawn.
    Node* target = nullptr;
    /// The drawn bone (optional): the puppet writes its world pose every frame.
    Node* visual = nullptr;
    /// Index of the parent bone (earlier in the list), or −1 for the root bone.
    int parent = -1;
    /// Capsule (radius = size.x, full length = size.y along the bone's y) or box (size = edge lengths).
    bool box = false;
    Vec3 size{0.1f, 0.4f, 0};
    /// Centre of the body in the target bone's frame (half-way down a limb, say).
    Vec3 center{0};
    float mass = 1;
    /// Joint limits of this bone relative to its parent, about the bone's x, y, z (radians).
    Vec3 angularLower{-0.6f};
    Vec3 angularUpper{0.6f};
};

/// Marks a puppet bone's body node: which puppet and bone a hit volume belongs to.
class PuppetBody : public Behaviour {
  public:
    static void Fields(FieldBinder& b);

    Ref<class Puppet> puppet;
    int bone = -1;
};

/// The active ragdoll. The animator moves a target skeleton that is not drawn; the puppet keeps one rigid
/// body per bone, joined to its parent's body, and each fixed step pulls every body towards its target's
/// world pose with a spring-damper scaled by `pinWeight`. After animation (LateUpdate) it writes the drawn
/// skeleton: each visual bone's world pose = blend(animated, simulated, `mappingWeight`). Dead: no pull,
/// the body falls as a plain ragdoll. The bodies live under a root node of their own ("<name> Bodies"),
/// so that moving the character does not drag them; they go and come with the puppet.
class Puppet : public Behaviour {
  public:
    enum class State { Alive, Dead };

    /// Designer fields: the weights and pull, "state" ("Alive", "Dead") and "bones" (see
    /// PuppetBonesField.h), read once the tree exists.
    static void Fields(FieldBinder& b);

    /// 0: the bodies hang free; 1: they follow the animation tightly.
    float pinWeight = 1;
    /// 0: the drawn skeleton shows the animation; 1: it shows the simulated bodies.
    float mappingWeight = 1;
    /// The pull per unit of pin weight: spring (1/s²) and damper (1/s); the largest pull (m/s²).
    float spring = 900;
    float damper = 60;
    float maxAcceleration = 400;
    /// Pull against gravity too, so that a pinned body does not sag.
    bool cancelGravity = true;

    /// Makes the bodies and joints at the targets' current poses. Throws SceneError for a bone without a
    /// target or with a parent that is not an earlier bone. Call once.
    void Build(const std::vector<PuppetBoneDef>& bones);

    State state() const { return state_; }
    /// Dead drops every pull and wakes the bodies; Alive pulls again with `pinWeight`.
    void SetState(State state);

    size_t BoneCount() const { return bones_.size(); }
    /// The bone's body and its volume (for pushes, rays and weapon triggers); checked index.
    Rigidbody& Body(size_t bone) const;
    Collider& BoneCollider(size_t bone) const;
    /// Index of the bone named `name`, or −1.
    int FindBone(const std::string& name) const;
    /// Index of the bone whose volume or body node is `node`, or −1.
    int BoneOf(const Node& node) const;

    void FixedUpdate() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static constexpr uint64_t kUnread = std::numeric_limits<uint64_t>::max();
    struct Bone {
        PuppetBoneDef def;
        Ref<Node> target, visual, body;
        Rigidbody* rigidbody = nullptr;
        Collider* collider = nullptr;
        Vec3 lastTargetPosition{0};
        Quat lastTargetRotation{1, 0, 0, 0};
        bool hasLast = false;
        // The drawn pose worked out in LateUpdate before any is written; null: not drawn this frame.
        Node* drawn = nullptr;
        Vec3 drawnPosition{0};
        Quat drawnRotation{1, 0, 0, 0};
        // The target's lossy scale as read at the transform clock `scaleRead`: true while no scale and
        // no parent has changed since (Node::ScaleClock).
        Vec3 targetScale{1};
        uint64_t scaleRead = kUnread;
    };
    void PlaceBodiesAtTargets();
    bool DrawnApart();
    void DrawBone(Bone& b, float m) const;
    void WriteDrawn();

    std::vector<Bone> bones_;
    Ref<Node> holder_;
    Physics* physics_ = nullptr;
    // Whether no drawn bone is a target, a body or above one, as of the parent clock `apartChecked_`.
    bool apart_ = false;
    uint64_t apartChecked_ = std::numeric_limits<uint64_t>::max();
    State state_ = State::Alive;
};

}  // namespace engine
