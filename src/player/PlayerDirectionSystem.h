#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"

namespace game {

/// The smoothed steering that drives the animation: it follows the joystick, or straight ahead in flight.
class PlayerDirectionSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData, _staticData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
