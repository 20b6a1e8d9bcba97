#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/StaticData.h"

namespace game {

/// The hover bob of the visible model; it holds still while the fighter waits after a strike.
class PlayerFlySinSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_filter, _staticData); }
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<PlayerRef>, ecs::Exc<Wait>>* _filter = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
