#pragma once

#include "ecs/Systems.h"
#include "engine/math/Types.h"
#include "records/Components.h"
#include "records/StaticData.h"

namespace game {

class EnemyActor;
class Point;
class UI;

/// What a strike does: takes the point's health, tints it, pushes the enemy's body, severs and throws
/// the struck part, kills the point when its health is gone, decides the enemy's death and marks the
/// hit on screen.
class HitEnemySystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _playerFilter, _staticData, _ui); }
    void Run() override;

  private:
    void Sever(Point& point, EnemyActor& actor, engine::Vec3 force);
    void KillPoint(ecs::Entity enemy, Point& point, EnemyActor& actor);
    void ShowHit(Point& point);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Enemy, AttackInProgress, HitEvent>>* _filter = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef>>* _playerFilter = nullptr;
    StaticData* _staticData = nullptr;
    UI* _ui = nullptr;
};

}  // namespace game
