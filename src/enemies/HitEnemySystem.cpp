#include "enemies/HitEnemySystem.h"

#include <algorithm>
#include <cassert>

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "screens/Screens.h"
#include "screens/UI.h"

namespace game {

namespace {

// Effects are left behind where they play, so that they do not follow the body.
void PlayAt(engine::ParticleEffect& effect, engine::Vec3 position) {
    effect.node().SetParent(nullptr, true);
    effect.node().SetPosition(position);
    effect.Play();
}

}  // namespace

void HitEnemySystem::Run() {
    for (auto [entity, enemy, attack, hit] : *_filter) {
        // Consumed first, so that a scene fault further on cannot strike the point again next frame.
        float damage = hit.damage;
        _world->Del<HitEvent>(entity);

        Point& point = *attack.value;
        EnemyActor& actor = *enemy.value;
        float before = point.Health;
        point.Health -= damage;
        point.AnimateBar(before, point.Health);
        point.block.SetColor("_Color", point.Color.Evaluate(point.Health / point.MaxHealth));
        for (auto& effect : point.ParticleHit) PlayAt(*effect, point.Target->Position());

        // The simulated body now drives the skeleton, loosely pinned, so the push shows as a recoil.
        actor.Puppet->mappingWeight = 1;
        actor.Puppet->pinWeight = _staticData->PuppetPinHitWeight;
        for (auto [fighter, player] : *_playerFilter) {
            engine::Vec3 force = _staticData->PuppetHitForce * player.value->node().Forward();
            point.Hit(force);
            Sever(point, actor, force);
        }
        if (point.render) point.render->SetPropertyBlock(point.block);

        if (point.Health <= 0) KillPoint(entity, point, actor);
        // the head finishes the enemy whatever its health
        if (actor.Points.empty() || point.PointType == PointType::Head) _world->AddOrGet<DeadEvent>(entity);
        ShowHit(point);
    }
}

void HitEnemySystem::Sever(Point& point, EnemyActor& actor, engine::Vec3 force) {
    CutPart& part = *point.CutPart;
    if (!part.Cut()) return;  // severed by an earlier strike: the piece flies on as it is
    part.SetMaterial(actor.StartMaterial);
    assert(part.PieceBody() && part.PieceRenderer());  // a fresh cut makes both
    part.PieceBody()->AddRelativeTorque(force, engine::ForceMode::Force);
    part.PieceBody()->AddForce(force / 20.0f, engine::ForceMode::Impulse);
    actor.AddRenderer(*part.PieceRenderer());
}

void HitEnemySystem::KillPoint(ecs::Entity enemy, Point& point, EnemyActor& actor) {
    if (actor.LockRigidbody) {  // the part it held falls
        LockRigidbody& lock = *actor.LockRigidbody;
        lock.SetEnabled(false);
        lock.Rigidbody->SetSimulated(true);
    }
    std::erase(actor.Points, engine::Ref<Point>(&point));
    _ui->GameScreen->EnemyHealthSlider->SetValue(static_cast<float>(actor.Points.size()));
    if (point.Root) point.Root->SetActive(true);
    engine::Vec3 at =
        point.DistortionObject ? point.DistortionObject->node().Position() : point.Target->Position();
    for (auto& effect : point.ParticleDied) PlayAt(*effect, at);
    if (point.PointType == PointType::Foot) _world->AddOrGet<FootCutFlag>(enemy);
    if (point.PointType == PointType::LeftHand) _world->AddOrGet<LeftHandCutFlag>(enemy);
    point.node().SetActive(false);
}

void HitEnemySystem::ShowHit(Point& point) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::SceneError("the hit marker needs a main camera");
    HitScreen& screen = *_ui->HitScreen;
    engine::Node& image = *screen.HitImage;
    engine::Vec3 euler = engine::ToEuler(image.Rotation());
    euler.z = engine::Random::Range(30.0f, 120.0f);
    image.SetRotation(engine::FromEuler(euler));
    image.SetPosition(camera->WorldToScreenPoint(point.Target->Position()));
    screen.HitAnimation->Play();
}

}  // namespace game
