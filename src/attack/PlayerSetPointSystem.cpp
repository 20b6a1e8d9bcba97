#include "attack/PlayerSetPointSystem.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/math/Types.h"
#include "engine/ui/Text.h"
#include "records/EnemyComponents.h"

namespace game {

namespace {

AimMeasures Measure(const engine::Node& aim, const Point& point) {
    return MeasureAim(aim.Position(), aim.Forward(), point.Target->Position(), point.Target->Forward());
}

bool Qualifies(const AimMeasures& m, const StaticData& settings) {
    return m.Margin(settings.DotAttack, settings.Dot2Attack) > 0;
}

bool Eligible(const Point& point, const EnemyActor& enemy, const ecs::World& world) {
    switch (point.PointType) {
        case PointType::Foot:
            return !world.Has<FootCutFlag>(enemy.Entity);
        case PointType::LeftHand:
        case PointType::RightHand:
            return true;
        case PointType::Head:  // the head can only be chosen once at most two points are left
            return enemy.Points.size() <= 2;
    }
    return false;
}

}  // namespace

AimMeasures MeasureAim(engine::Vec3 origin, engine::Vec3 forward, engine::Vec3 target,
                       engine::Vec3 targetForward) {
    const engine::Vec3 u = engine::NormalizedOrZero(target - origin);
    return {engine::dot(u, forward), -engine::dot(targetForward, forward)};
}

void PlayerSetPointSystem::Run() {
    if (_runtimeData->GameState != GameState::Playing) return;
    if (_world->Has<DeadFlag>(_runtimeData->Player->Entity)) return;

    for (auto [entity, player] : *_filter) {
        if (_world->Has<ReloadTime>(entity) || _world->Has<MoveToStartPointFlag>(entity)) continue;
        Choose(entity);
    }
    // Measured again at once, so a point chosen just now is dropped in the same frame if it must be.
    // A point chosen for a strike still to land (a combo window is open), or during the flight back,
    // stays chosen until the attack is over, also when taking up the orbit cleared its flag early.
    for (auto [entity, player, chosen] : *_filterPoint)
        if (!_world->Has<MoveToPreAttackPointFlag>(entity)) DropIfLost(entity, chosen);
}

void PlayerSetPointSystem::Choose(ecs::Entity fighter) {
    const engine::Node& aim = *_runtimeData->Player->AimPoint;
    const EnemyActor& enemy = *_runtimeData->CurrentEnemy;
    Point* chosen = nullptr;
    // By index against the current count: the last qualifying point in list order wins.
    for (size_t i = 0; i < enemy.Points.size(); ++i) {
        Point& point = *enemy.Points[i];
        if (!Eligible(point, enemy, *_world)) continue;
        const AimMeasures m = Measure(aim, point);
        point.dotText->text = "dot: " + engine::FormatFixed(m.alignment, 2);
        point.angleText->text = "dot2: " + engine::FormatFixed(m.facing, 2);
        if (Qualifies(m, *_staticData)) {
            _world->AddOrGet<SetPointFlag>(fighter).point = engine::Ref<Point>(point);
            chosen = &point;
        }
    }
    if (chosen) chosen->TargetSprite->SetActive(true);
}

void PlayerSetPointSystem::DropIfLost(ecs::Entity fighter, SetPointFlag& chosen) {
    Point* point = chosen.point.Get();
    if (!point) {
        _world->Del<SetPointFlag>(fighter);
        return;
    }
    if (Qualifies(Measure(*_runtimeData->Player->AimPoint, *point), *_staticData)) return;
    _world->Del<SetPointFlag>(fighter);
    point->TargetSprite->SetActive(false);
    point->ParticleTarget->SetActive(false);
}

}  // namespace game
