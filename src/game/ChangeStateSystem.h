#pragma once

#include "ecs/Systems.h"
#include "records/GameFlow.h"
#include "records/RuntimeData.h"

namespace game {

class UI;

/// Applies requested state changes in order; the last one decides the state and the screen.
class ChangeStateSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData, _ui); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<ChangeStateEvent>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
    UI* _ui = nullptr;
};

}  // namespace game
