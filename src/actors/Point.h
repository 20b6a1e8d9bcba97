#pragma once

#include <vector>

#include "actors/PointType.h"
#include "ecs/Entity.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Types.h"
#include "engine/render/PropertyBlock.h"

namespace engine {
class FieldBinder;
class Node;
class ParticleEffect;
class Renderer;
class Rigidbody;
class Text;
}  // namespace engine

namespace game {

class CutPart;
class DistortionObject;
class EnemyActor;
class FracturedObject;

/// A spot on an enemy's body that the fighter can strike: the bridge between it and its entity.
class Point : public engine::Behaviour {
  public:
    ecs::Entity Entity{};
    engine::Ref<EnemyActor> Actor;
    float MaxHealth = 0;
    float Health = 0;
    engine::Ref<engine::Node> Target;  // the exact spot struck and aimed at
    std::vector<engine::Ref<engine::ParticleEffect>> ParticleHit;
    std::vector<engine::Ref<engine::ParticleEffect>> ParticleDied;
    engine::Ref<engine::Node> ParticleTarget;
    engine::Ref<engine::Renderer> render;  // optional
    engine::PropertyBlock block;
    engine::Gradient Color;
    engine::Ref<engine::Node> Root;  // optional
    engine::Ref<engine::Node> TargetSprite;
    engine::PropertyBlock BarBlock;
    engine::Ref<engine::Renderer> BarRender;
    engine::Ref<game::DistortionObject> DistortionObject;  // optional
    engine::Ref<engine::Rigidbody> BodyTargetRigidbody;
    engine::Ref<FracturedObject> LockView;  // optional
    engine::Ref<engine::Text> dotText;
    engine::Ref<engine::Text> angleText;
    engine::Ref<game::CutPart> CutPart;
    game::PointType PointType = game::PointType::Foot;
    engine::Ref<engine::Node> View;
    std::vector<engine::Ref<engine::Renderer>> SphereRenderers;
    engine::Color GoodColor;
    engine::Color BadColor;

    void Start() override;

    /// The physical side of a hit, `force` in world space: pushes the body part, releases the loose
    /// part and shatters the cover while they are there to take it.
    void Hit(engine::Vec3 force);
    /// Runs the health bar from `from` towards `to` at 5 health per second, one step per frame
    /// starting now, writing "_Fill" = value / MaxHealth through BarBlock; ends on reaching `to`.
    void AnimateBar(float from, float to);

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
