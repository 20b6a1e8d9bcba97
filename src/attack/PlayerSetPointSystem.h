#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"

namespace game {

/// Chooses the attack point the fighter's aim lines up with, and drops it once it no longer does.
class PlayerSetPointSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _filterPoint, _runtimeData, _staticData); }
    void Run() override;

  private:
    void Choose(ecs::Entity fighter);
    void DropIfLost(ecs::Entity fighter, SetPointFlag& chosen);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef>, ecs::Exc<MoveFlag, SetPointFlag>>* _filter = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, SetPointFlag>, ecs::Exc<MoveFlag, AttackFlag>>* _filterPoint = nullptr;
    RuntimeData* _runtimeData = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
