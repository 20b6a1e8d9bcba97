#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"
#include "records/StaticData.h"

namespace game {

/// Hands the fight over to the next enemy and sends the fighter to it, or raises the win after the last.
class NextEnemySystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData, _sceneData, _staticData); }
    void Run() override;

  private:
    void SendFighter(ecs::Entity fighter);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<NextEnemyEvent>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
    SceneData* _sceneData = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
