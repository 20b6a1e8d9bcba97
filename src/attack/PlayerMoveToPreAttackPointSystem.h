#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"
#include "records/StaticData.h"

namespace game {

/// The flight back from the strike to where the attack began; steering resumes at its end. It waits
/// while a combo window is open.
class PlayerMoveToPreAttackPointSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override {
        in(_world, _playerFilter, _staticData, _runtimeData, _sceneData);
    }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef, MoveToPreAttackPointFlag>, ecs::Exc<Wait>>* _playerFilter =
        nullptr;
    StaticData* _staticData = nullptr;
    RuntimeData* _runtimeData = nullptr;
    SceneData* _sceneData = nullptr;
};

}  // namespace game
