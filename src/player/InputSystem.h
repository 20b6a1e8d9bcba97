#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "screens/UI.h"

namespace game {

/// The joystick and taps: the start tap, the switch to play, combo taps; publishes the joystick.
class InputSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData, _ui); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, ComboFlag>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
    UI* _ui = nullptr;
};

}  // namespace game
