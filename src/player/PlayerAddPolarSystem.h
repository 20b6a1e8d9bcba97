#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"

namespace game {

/// Takes up the orbit around the current enemy, measured from where the fighter is.
class PlayerAddPolarSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData, _sceneData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef, AddPolarEvent>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
    SceneData* _sceneData = nullptr;
};

}  // namespace game
