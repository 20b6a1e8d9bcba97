#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"

namespace game {

/// Steering while the finger is down; the steering dies away and an attack is asked for once it is up.
class PolarInputSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData, _staticData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, Controllabe>, ecs::Exc<MoveFlag, MoveToStartPointFlag>>* _filter =
        nullptr;
    RuntimeData* _runtimeData = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
