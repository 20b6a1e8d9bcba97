#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"

namespace game {

/// Contacts forwarded by the fighter's trigger volume are discarded.
class PlayerTriggerSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, OnTriggerEnter>>* _filter = nullptr;
};

}  // namespace game
