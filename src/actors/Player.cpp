/*
 * Creates the fighter's entity, puts its effects into their starting state and passes what happens
 * in the scene on to the entity as records. Init has to come before the first contact, because
 * OnTriggerEnter throws while there is no world. EndSpec accepts that case: it then only stops the
 * effect and resets the animator.
 */
#include "actors/Player.h"

#include "actors/LineRenderGrab.h"
#include "actors/Ragdoll.h"
#include "ecs/World.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "records/Components.h"

namespace game {

void Player::Init(ecs::World& world) {
    Entity = world.NewEntity();
    world.AddOrGet<PlayerRef>(Entity).value = engine::Ref<Player>(this);
    world.AddOrGet<Direction>(Entity);
    world.AddOrGet<TransformRef>(Entity);
    // The fighter starts without an attack delay, where an enemy starts with 1.5 or 2.
    world.AddOrGet<ReloadTime>(Entity).delayForAttack = 0;

    // The starting look, whatever the scene saved.
    AttackFX->SetActive(false);
    StartAttackFX->Stop();
    PrePreAttackFX->Stop();
    PreAttackFX->Stop();
    StartFX->Stop();
    ReloadImage->node().SetActive(false);
    AimLineRenderer->SetEnabled(false);
    Ragdoll->Disable();
}

void Player::StartSpec() {
    StartFX->Play();
}

void Player::EndSpec() {
    StartFX->Stop();
    if (ecs::World* world = Entity.GetWorld(); world && Entity.IsAlive()) {
        // a clip can also end outside a level, before Init or after its world has gone
        world->AddOrGet<StartGameEvent>(Entity);
        // The flag may be absent, for instance when the clip ends a second time, so it is tested
        // before removal.
        if (world->Has<SpecAnimFlag>(Entity)) world->Del<SpecAnimFlag>(Entity);
    }
    // Outside the world test, so the animator leaves this state even when no level is running.
    Animator->SetBool("isSpecAnim", false);
}

void Player::OnTriggerEnter(engine::Collider& other) {
    ecs::World* world = Entity.GetWorld();
    if (!world) throw engine::SceneError("fighter '" + node().Name() + "' has a contact but no level world");
    if (!Entity.IsAlive()) return;  // a contact for an entity already gone changes nothing
    // An entity holds one such record, so a second contact before it is removed replaces the first
    // collider. The `game::` is needed because the plain name means this method here.
    world->AddOrGet<game::OnTriggerEnter>(Entity).value = engine::Ref<engine::Collider>(other);
}

// Init, StartSpec and EndSpec use their references without a null test, so those fields have to
// stay Required. Rigidbody and DeadFX may be left empty, and code that uses them has to test
// first.
void Player::Fields(engine::FieldBinder& b) {
    b.Field("Animator", &Player::Animator).Required();
    b.Field("ViewTransform", &Player::ViewTransform).Required();
    b.Field("Rigidbody", &Player::Rigidbody);
    b.Field("Ragdoll", &Player::Ragdoll).Required();
    b.Field("Grab", &Player::Grab).Required();
    b.Field("PlayerAttackAnimationsCount", &Player::PlayerAttackAnimationsCount);
    b.Field("WindFX", &Player::WindFX).Required();
    b.Field("DashFX", &Player::DashFX).Required();
    b.Field("InvertDashFX", &Player::InvertDashFX).Required();
    b.Field("AttackFX", &Player::AttackFX).Required();
    b.Field("StartAttackFX", &Player::StartAttackFX).Required();
    b.Field("PreAttackFX", &Player::PreAttackFX).Required();
    b.Field("PrePreAttackFX", &Player::PrePreAttackFX).Required();
    b.Field("StartFX", &Player::StartFX).Required();
    b.Field("DeadFX", &Player::DeadFX);
    b.Field("ReloadImage", &Player::ReloadImage).Required();
    b.Field("AimLineRenderer", &Player::AimLineRenderer).Required();
    b.Field("AimPoint", &Player::AimPoint).Required();
    b.Field("SwordLeft", &Player::SwordLeft).Required();
    b.Field("SwordRight", &Player::SwordRight).Required();
}

void Player::Methods(engine::MethodTable<Player>& t) {
    t.Add("StartSpec", &Player::StartSpec);
    t.Add("EndSpec", &Player::EndSpec);
}

}  // namespace game
