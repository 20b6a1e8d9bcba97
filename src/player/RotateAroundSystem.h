#pragma once

#include "ecs/Systems.h"
#include "engine/math/Types.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"

namespace game {

/// Moves the fighter along its orbit and turns it to the centre; turns it towards the enemy while it
/// is not orbiting.
class RotateAroundSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_orbitFilter, _turnFilter, _runtimeData, _staticData); }
    void Run() override;

    /// The orbit point's offset from the orbit centre: (radius × sin, floor, radius × cos) of `angle`
    /// in degrees; 0 degrees lies on the centre's +z side, 90 on its +x side.
    static engine::Vec3 GetPosition(float angle, float floor, float radius);

  private:
    void Orbit(PolarCoordinates& orbit, const Direction& direction);
    void TurnToEnemy();

    ecs::Filter<ecs::Inc<PlayerRef, Direction, PolarCoordinates, Speed>>* _orbitFilter = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, RotateFlag>, ecs::Exc<ReloadTime>>* _turnFilter = nullptr;
    RuntimeData* _runtimeData = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
