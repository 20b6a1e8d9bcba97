#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"
#include "records/StaticData.h"
#include "screens/UI.h"

namespace game {

/// A tap during an open combo: a random strike animation, a growing strike effect, a shaken cover
/// over the point and the combo counter. Presentation only: no damage.
class PlayerComboAttackSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _staticData, _ui); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, ComboFlag, ComboAttackEvent>>* _filter = nullptr;
    StaticData* _staticData = nullptr;
    UI* _ui = nullptr;
};

}  // namespace game
