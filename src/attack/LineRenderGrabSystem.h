#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"

namespace game {

/// The grab lines to the chosen point, and the point told once a frame that it is the chosen one.
class LineRenderGrabSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _filterHide, _runtimeData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, SetPointFlag>>* _filter = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef>, ecs::Exc<SetPointFlag>>* _filterHide = nullptr;
    RuntimeData* _runtimeData = nullptr;
};

}  // namespace game
