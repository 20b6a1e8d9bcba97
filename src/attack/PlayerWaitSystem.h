#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"

namespace game {

/// The pause after a dash (the combo window), holding the current enemy's animation still.
class PlayerWaitSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filterSpeed, _runtimeData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, Wait>>* _filterSpeed = nullptr;
    RuntimeData* _runtimeData = nullptr;
};

}  // namespace game
