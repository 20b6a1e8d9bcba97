#pragma once

#include "ecs/Systems.h"
#include "records/RuntimeData.h"

namespace game {

/// Shows the markers of the current enemy's points that can be attacked and hides the others.
class EnemyRenderPointSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _runtimeData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    RuntimeData* _runtimeData = nullptr;
};

}  // namespace game
