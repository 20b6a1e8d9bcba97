#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/SceneData.h"
#include "records/StaticData.h"

namespace game {

/// Camera shakes: each one holds the camera noise's gain at its strength for its time, then lets go.
class ShakeSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _eventFilter, _filter, _staticData, _sceneData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<ShakeEvent>>* _eventFilter = nullptr;
    ecs::Filter<ecs::Inc<ShakeFlag>>* _filter = nullptr;
    StaticData* _staticData = nullptr;
    SceneData* _sceneData = nullptr;
};

}  // namespace game
