#pragma once

#include <vector>

#include "ecs/Entity.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace engine {
class Animator;
class Collider;
class FieldBinder;
class Node;
class Puppet;
class Renderer;
}  // namespace engine

namespace game {

class LockRigidbody;
class Point;

/// An enemy: the bridge between its scene object and its entity.
class EnemyActor : public engine::Behaviour {
  public:
    ecs::Entity Entity{};
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Puppet> Puppet;
    engine::Ref<game::LockRigidbody> LockRigidbody;
    engine::Ref<engine::Node> StartPoint;  // where the fighter hovers while it fights this enemy
    engine::Ref<engine::Node> MidPoint;    // the spot the fighter turns to face
    engine::Ref<engine::Collider> HitTargetCollider;
    std::vector<engine::Ref<engine::Renderer>> Renderers;
    engine::MaterialPtr StartMaterial;
    float AnimationFootIndex = 0;
    engine::Ref<engine::Node> PreAttackFX;
    bool Move = false;
    std::vector<engine::Ref<Point>> Points;  // the attack points still alive, in authored order

    void Start() override;
    void Update() override;

    /// Puts `material` into every slot of every live renderer of `Renderers`.
    void ReplaceMaterials(const engine::MaterialPtr& material);
    /// `Renderers` one longer, with `renderer` last.
    void AddRenderer(engine::Renderer& renderer);
    /// Authoring aid: `Points` becomes every point on this object and its active descendants.
    void FindPoints();

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
