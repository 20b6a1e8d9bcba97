#pragma once

#include "ecs/Systems.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"
#include "records/StaticData.h"

namespace game {

class UI;

/// The level's set-up, once before its first frame: the fighter's entity and place, the UI reset.
class InitializeSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _runtimeData, _sceneData, _staticData, _ui); }
    void Init() override;

  private:
    ecs::World* _world = nullptr;
    RuntimeData* _runtimeData = nullptr;
    SceneData* _sceneData = nullptr;
    StaticData* _staticData = nullptr;
    UI* _ui = nullptr;
};

}  // namespace game
