#pragma once

#include "ecs/Systems.h"
#include "records/GameFlow.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"

namespace game {

/// The fighter's death becomes the state Lose, once.
class LoseSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, LoseEvent>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
};

}  // namespace game
