#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/SceneData.h"

namespace game {

/// The fighter's death: its body goes limp, the swords fall, the camera turns on the body and the loss
/// is raised.
class PlayerDeadSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _sceneData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, DeadEvent>>* _filter = nullptr;
    SceneData* _sceneData = nullptr;
};

}  // namespace game
