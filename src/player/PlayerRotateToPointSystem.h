#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"

namespace game {

/// The visible model looks at the chosen point during a dash and relaxes back to the root after it.
class PlayerRotateToPointSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_aimFilter, _restFilter); }
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<PlayerRef, SetPointFlag, MoveFlag>>* _aimFilter = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef>, ecs::Exc<MoveFlag>>* _restFilter = nullptr;
};

}  // namespace game
