#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"

namespace game {

/// Feeds the fighter's animation controller: "isAttack", "isMove", "dirX" and "dirY".
class PlayerAnimatorSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _runtimeData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef>>* _filter = nullptr;
    RuntimeData* _runtimeData = nullptr;
};

}  // namespace game
