#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"
#include "records/SceneData.h"
#include "records/StaticData.h"

namespace game {

/// Launches an attack at the chosen point when the finger is up, once the last attack is over: its
/// flag normally says so, but taking up the orbit clears it early, so its flight back counts too.
/// Never during the intro, whose clip must play on to its end marker, nor before the fighter has taken
/// up the orbit that marker hands it.
class PlayerFindTargetAttackPointSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filterPlayer, _staticData, _sceneData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef, FindPointEvent, SetPointFlag>,
                ecs::Exc<AttackFlag, SpecAnimFlag>>* _filterPlayer = nullptr;
    StaticData* _staticData = nullptr;
    SceneData* _sceneData = nullptr;
};

}  // namespace game
