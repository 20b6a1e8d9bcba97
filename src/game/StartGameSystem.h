#pragma once

#include "ecs/Systems.h"
#include "records/GameFlow.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"

namespace game {

/// The first tap: cameras switch, the state becomes PreStart and the fighter's intro starts.
class StartGameSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData, _sceneData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<StartGameEvent>, ecs::Exc<PlayerRef>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
    SceneData* _sceneData = nullptr;
};

}  // namespace game
