#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/StaticData.h"

namespace game {

/// The fighter's reload after a hand-over and its gauge.
class PlayerReloadSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _staticData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, ReloadTime>>* _filter = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
