#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "screens/UI.h"

namespace game {

/// Shows the vignette while the fighter is inside a vignette zone and alive.
class VignetteSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_filter, _deadFilter, _ui); }
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<VignetteFlag>>* _filter = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, DeadFlag>>* _deadFilter = nullptr;
    UI* _ui = nullptr;
};

}  // namespace game
