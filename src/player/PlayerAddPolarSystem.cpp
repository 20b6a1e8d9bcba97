#include "player/PlayerAddPolarSystem.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/core/Node.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleEffect.h"
#include "records/Helpers.h"

namespace game {

void PlayerAddPolarSystem::Run() {
    for (auto [entity, ref, transform, add] : *_filter) {
        engine::Node& enemy = _runtimeData->CurrentEnemy->node();
        Player& player = *ref.value;
        float yaw = engine::Yaw(enemy.Rotation());
        engine::Vec3 centre = enemy.Position();
        engine::Vec3 position = player.node().Position();
        float radius = engine::distance(Helpers::SetY(centre, 0), Helpers::SetY(position, 0));
        player.WindFX->Stop();

        // The angle comes from the enemy's facing, not from where the fighter stands: the start point
        // in front of the enemy is where the two agree.
        PolarCoordinates& orbit = _world->AddOrGet<PolarCoordinates>(entity);
        orbit.Center = centre;
        orbit.MaxHeight = _sceneData->MaxY;
        orbit.MinHeight = _sceneData->MinY;
        orbit.Radius = radius;
        orbit.Y = position.y;
        orbit.Angle = yaw;

        _world->AddOrGet<Controllabe>(entity);
        if (_world->Has<AttackFlag>(entity)) _world->Del<AttackFlag>(entity);
        if (_world->Has<RotateFlag>(entity)) _world->Del<RotateFlag>(entity);
        _world->Del<AddPolarEvent>(entity);
    }
}

}  // namespace game
