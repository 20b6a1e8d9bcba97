#pragma once

#include <vector>

#include "ecs/Entity.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Object.h"

namespace ecs {
class World;
}
namespace engine {
class Animator;
class FieldBinder;
class Image;
class LineRenderer;
class Node;
class ParticleEffect;
class Rigidbody;
}  // namespace engine

namespace game {

class LineRenderGrab;
class Ragdoll;

/// The fighter: the bridge between its scene object and its entity. The root orbits and flies;
/// `ViewTransform` carries the visible model.
class Player : public engine::Behaviour {
  public:
    ecs::Entity Entity{};
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Node> ViewTransform;
    engine::Ref<engine::Rigidbody> Rigidbody;
    engine::Ref<game::Ragdoll> Ragdoll;
    engine::Ref<LineRenderGrab> Grab;
    int PlayerAttackAnimationsCount = 0;
    engine::Ref<engine::ParticleEffect> WindFX;
    engine::Ref<engine::ParticleEffect> DashFX;
    engine::Ref<engine::ParticleEffect> InvertDashFX;
    engine::Ref<engine::Node> AttackFX;
    engine::Ref<engine::ParticleEffect> StartAttackFX;
    engine::Ref<engine::ParticleEffect> PreAttackFX;
    engine::Ref<engine::ParticleEffect> PrePreAttackFX;
    engine::Ref<engine::ParticleEffect> StartFX;
    std::vector<engine::Ref<engine::ParticleEffect>> DeadFX;
    engine::Ref<engine::Image> ReloadImage;
    engine::Ref<engine::LineRenderer> AimLineRenderer;
    engine::Ref<engine::Node> AimPoint;
    engine::Ref<engine::Node> SwordLeft;
    engine::Ref<engine::Node> SwordRight;

    /// Creates the fighter's entity in `world` and puts the fighter into its starting look.
    void Init(ecs::World& world);
    /// The intro reached its start marker.
    void StartSpec();
    /// The intro reached its end marker: take up the orbit next.
    void EndSpec();

    /// Another volume entered the fighter's trigger: recorded on the entity (the last one wins).
    void OnTriggerEnter(engine::Collider& other) override;

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<Player>& t);
};

}  // namespace game
