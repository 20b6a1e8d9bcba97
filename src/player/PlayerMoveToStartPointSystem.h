#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"

namespace game {

/// The flight to the current enemy's start point, and the arrival that makes that enemy ready.
class PlayerMoveToStartPointSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData, _staticData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef, MoveToStartPointFlag>, ecs::Exc<SpecAnimFlag, ReloadTime>>*
        _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
