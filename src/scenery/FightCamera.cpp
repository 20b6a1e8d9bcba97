#include "scenery/FightCamera.h"

#include <algorithm>
#include <cmath>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "ecs/World.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"

namespace game {

namespace {

constexpr engine::Vec3 kUp{0, 1, 0};
constexpr float kBodyRadius = 0.9f;   // the fighter, from its middle
constexpr float kPointRadius = 0.5f;  // the spot of a point

// What the fight's camera keeps in view besides the fighter: the chosen point, else the enemy's middle.
engine::Vec3 Target(const RuntimeData& runtime, ecs::World* world, engine::Vec3 fallback) {
    if (world && world->Has<SetPointFlag>(runtime.Player->Entity))
        if (const Point* point = world->AddOrGet<SetPointFlag>(runtime.Player->Entity).point.Get())
            if (point->Target) return point->Target->Position();
    const EnemyActor* enemy = runtime.CurrentEnemy.Get();
    if (enemy && enemy->MidPoint) return enemy->MidPoint->Position();
    return fallback;
}

}  // namespace

void FightCamera::LateUpdate() {
    const RuntimeData* runtime = engine::Registry::Get<RuntimeData>();
    if (!runtime || !runtime->Player || !Aim) return;
    ecs::World* world = engine::Registry::Get<ecs::World>();
    const engine::Node& fighter = runtime->Player->node();
    const engine::Vec3 body = fighter.Position() + kUp * kBodyRadius;
    const engine::Vec3 target = Target(*runtime, world, body);
    if (Focus) Focus->SetPosition(target);

    // 1. the aim glides to the middle of the two
    const engine::Vec3 goal = (body + target) * 0.5f;
    const float glide = std::clamp(AimSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    aim_ = placed_ && AimSpeed > 0 ? aim_ + (goal - aim_) * glide : goal;
    placed_ = true;

    // 2. behind the fighter on the far side from the enemy, then back along the sight line until both fit
    const EnemyActor* enemy = runtime->CurrentEnemy.Get();
    engine::Vec3 away = fighter.Position() - (enemy ? enemy->node().Position() : target);
    away.y = 0;
    away = engine::length(away) > 1e-4f ? engine::normalize(away) : -fighter.Forward();
    const engine::Vec3 start = body + away * Back + kUp * Height;
    engine::Vec3 sight = aim_ - start;
    float distance = engine::length(sight);
    if (distance < 1e-4f) return;
    sight /= distance;
    const engine::Vec3 right = engine::normalize(engine::cross(sight, kUp));
    const engine::Vec3 up = engine::cross(right, sight);
    const float fov = Camera ? Camera->fieldOfView : 60;
    const float tanV = std::tan(engine::radians(fov) * 0.5f) * Margin;
    const float tanH = tanV * static_cast<float>(engine::Screen::Width()) /
                       static_cast<float>(std::max(engine::Screen::Height(), 1));
    // the enemy's middle too, so that the giant is seen and not only the spot fought over
    const engine::Vec3 middle = enemy && enemy->MidPoint ? enemy->MidPoint->Position() : target;
    for (auto [spot, radius] :
         {std::pair{body, kBodyRadius}, std::pair{target, kPointRadius}, std::pair{middle, 0.0f}}) {
        const engine::Vec3 offset = spot - aim_;
        const float along = engine::dot(offset, sight);
        distance = std::max({distance, (std::abs(engine::dot(offset, up)) + radius) / tanV - along,
                             (std::abs(engine::dot(offset, right)) + radius) / tanH - along});
    }
    node().SetPosition(KeepClear(aim_ - sight * distance, aim_));
    Aim->SetPosition(aim_);
}

// Out of an enemy's body by moving in along the line of sight; the fighter itself hovers outside every
// enemy, so the line leads out.
engine::Vec3 FightCamera::KeepClear(engine::Vec3 eye, engine::Vec3 aim) const {
    auto& physics = engine::App::Current().Get<engine::Physics>();
    for (int step = 0; step < 40; ++step) {
        bool inside = false;
        for (engine::Collider* volume : physics.OverlapCapsule(eye, eye, Clearance, EnemyLayers, false))
            if (volume->node().GetInParent<EnemyActor>()) {
                inside = true;
                break;
            }
        if (!inside || engine::distance(eye, aim) < 2) break;
        eye += engine::normalize(aim - eye) * 0.5f;
    }
    return eye;
}

void FightCamera::Fields(engine::FieldBinder& b) {
    b.Field("Camera", &FightCamera::Camera);
    b.Field("Aim", &FightCamera::Aim);
    b.Field("Focus", &FightCamera::Focus);
    b.Field("Back", &FightCamera::Back);
    b.Field("Height", &FightCamera::Height);
    b.Field("Margin", &FightCamera::Margin);
    b.Field("Clearance", &FightCamera::Clearance);
    b.Field("EnemyLayers", &FightCamera::EnemyLayers);
    b.Field("AimSpeed", &FightCamera::AimSpeed);
}

}  // namespace game
