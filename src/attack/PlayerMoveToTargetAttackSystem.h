#pragma once

#include "ecs/Systems.h"
#include "records/EnemyComponents.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"

namespace game {

/// The dash from the launch position to the chosen point along the designer's curve, and its arrival.
class PlayerMoveToTargetAttackSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override {
        in(_world, _filterSpeed, _filterEnemy, _staticData, _runtimeData);
    }
    void Run() override;

  private:
    void Fly(ecs::Entity fighter, Player& player, MoveFlag& move, const Point& point);
    void Arrive(ecs::Entity fighter, Player& player, const RefTo<Point>& point);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef, MoveFlag>, ecs::Exc<PreAttackDelay>>* _filterSpeed =
        nullptr;
    ecs::Filter<ecs::Inc<AttackInProgress>, ecs::Exc<DeadFlag>>* _filterEnemy = nullptr;
    StaticData* _staticData = nullptr;
    RuntimeData* _runtimeData = nullptr;
};

}  // namespace game
