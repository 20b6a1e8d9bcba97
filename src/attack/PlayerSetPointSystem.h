#pragma once

#include <algorithm>

#include "ecs/Systems.h"
#include "engine/math/Types.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"

namespace game {

/// How an aim from `origin` along `forward` sees an attack point standing at `target` and facing
/// `targetForward`: how well the aim lines up with the point, and how squarely the point faces back.
struct AimMeasures {
    float alignment;
    float facing;

    /// How far both measures clear their thresholds: the point qualifies when this is above zero.
    float Margin(float dotAttack, float dot2Attack) const {
        return std::min(alignment - dotAttack, facing - dot2Attack);
    }
};

/// The game's rule for choosing a point, which the fighter's aim and the autoplay bot both follow.
AimMeasures MeasureAim(engine::Vec3 origin, engine::Vec3 forward, engine::Vec3 target,
                       engine::Vec3 targetForward);

/// Chooses the attack point the fighter's aim lines up with, and drops it once it no longer does.
class PlayerSetPointSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _filterPoint, _runtimeData, _staticData); }
    void Run() override;

  private:
    void Choose(ecs::Entity fighter);
    void DropIfLost(ecs::Entity fighter, SetPointFlag& chosen);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef>, ecs::Exc<MoveFlag, SetPointFlag>>* _filter = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, SetPointFlag>, ecs::Exc<MoveFlag, AttackFlag>>* _filterPoint = nullptr;
    RuntimeData* _runtimeData = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
