#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"

namespace game {

/// Publishes where the fighter is, before this frame's movement.
class PlayerPositionSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_filter, _runtimeData); }
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<PlayerRef>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
};

}  // namespace game
