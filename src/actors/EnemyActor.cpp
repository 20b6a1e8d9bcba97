/*
 * Ties an enemy's scene object to its entity and sets its first look and animation. Start puts
 * Enemy and ReloadTime on the entity, marks the enemy that RuntimeData names as current with
 * ReadyFlag, and makes each attack point refer back to this actor. After that, Update only passes
 * the foot value to the animator. The bound fields carry the checks that Start relies on when it
 * uses its references untested.
 */
#include "actors/EnemyActor.h"

#include "actors/BodyParts.h"
#include "actors/Point.h"
#include "ecs/World.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/MaterialField.h"
#include "engine/render/Renderer.h"
#include "records/Components.h"
#include "records/Helpers.h"
#include "records/RuntimeData.h"

namespace game {

void EnemyActor::Start() {
    ecs::World& world = Helpers::OwnEntity(Entity, "enemy '" + node().Name() + "'");
    world.AddOrGet<Enemy>(Entity).value = engine::Ref<EnemyActor>(this);
    auto& reload = world.AddOrGet<ReloadTime>(Entity);
    reload.delayForAttack = 1.5f;
    if (Move) Animator->SetBool("Move", true);

    auto* runtime = engine::Registry::Get<RuntimeData>();
    // The current enemy starts ready: its delay becomes 2 instead of 1.5, and it stands still even
    // when authored with `Move`.
    if (runtime && runtime->CurrentEnemy == this) {
        world.AddOrGet<ReadyFlag>(Entity);
        reload.delayForAttack = 2;
        Animator->SetBool("Move", false);
    }
    for (auto& point : Points) point->Actor = engine::Ref<EnemyActor>(this);

    Puppet->mappingWeight = 0;
    Animator->Play("SpecAnim", 0,
                   engine::Random::Range(0.0f, 0.25f));  // enemies sharing a clip start out of step
    PreAttackFX->SetActive(false);
    ReplaceMaterials(StartMaterial);
}

void EnemyActor::Update() {
    // Sent every frame, so a change to the field reaches the animator without a setter.
    Animator->SetFloat("Foot", AnimationFootIndex);
}

void EnemyActor::ReplaceMaterials(const engine::MaterialPtr& material) {
    for (auto& renderer : Renderers) {
        engine::Renderer* r = renderer.Get();
        if (!r) continue;
        // The slot count is kept: a renderer with 2 materials gets the new one twice, and one with
        // none still has none.
        r->SetSharedMaterials(std::vector<engine::MaterialPtr>(r->sharedMaterials().size(), material));
    }
}

void EnemyActor::AddRenderer(engine::Renderer& renderer) {
    // Built aside and moved in last, so a failed allocation leaves `Renderers` as it was.
    // Iterators into the old list do not survive the call.
    std::vector<engine::Ref<engine::Renderer>> longer = Renderers;
    longer.emplace_back(renderer);
    Renderers = std::move(longer);
}

void EnemyActor::FindPoints() {
    // The result replaces the old list instead of extending it, so a second call does not list a
    // point twice.
    std::vector<engine::Ref<Point>> found;
    for (Point* point : node().GetAllInChildren<Point>()) found.emplace_back(point);
    Points = std::move(found);
}

void EnemyActor::Fields(engine::FieldBinder& b) {
    b.Field("Animator", &EnemyActor::Animator).Required();
    b.Field("Puppet", &EnemyActor::Puppet).Required();
    b.Field("LockRigidbody", &EnemyActor::LockRigidbody);
    b.Field("StartPoint", &EnemyActor::StartPoint).Required();
    b.Field("MidPoint", &EnemyActor::MidPoint).Required();
    b.Field("HitTargetCollider", &EnemyActor::HitTargetCollider).Required();
    b.Field("Renderers", &EnemyActor::Renderers).Required(engine::FieldBinder::Holes::Allowed);
    b.Field("StartMaterial", &EnemyActor::StartMaterial);
    b.Field("AnimationFootIndex", &EnemyActor::AnimationFootIndex);
    b.Field("PreAttackFX", &EnemyActor::PreAttackFX).Required();
    b.Field("Move", &EnemyActor::Move);
    // Start calls through every entry untested, so this list is not given the Holes::Allowed that
    // `Renderers` has.
    b.Field("Points", &EnemyActor::Points).Required();
    // Listed twice, a point would be struck, counted and chosen twice over.
    b.Check<EnemyActor>("Points", [](const EnemyActor& enemy) -> std::string {
        // Each point is compared with the ones before it: the same point at 0 and 2 is reported as
        // at 0 and again at 2. Empty entries do not count as repeats.
        for (size_t i = 0; i < enemy.Points.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (enemy.Points[i] && enemy.Points[i].Get() == enemy.Points[j].Get())
                    return "expected each point once, got " + enemy.Points[i]->node().Name() + " at " +
                           std::to_string(j) + " and again at " + std::to_string(i);
        return "";
    });
}

}  // namespace game
