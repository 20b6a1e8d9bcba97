/*
 * Puts the fighter and a point into exact relative positions, and reads the attack's progress back
 * from the ECS world as plain strings and numbers that a test can compare.
 */
#include "support/AttackFixture.h"

#include <algorithm>

#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "records/Components.h"
#include "records/GameStateHelper.h"

namespace fixture {

void StartPlaying(GameWorld& w) {
    w.settings->FlySinPower = 0;
    w.player().node().SetRotation(engine::Quat(0, 0, 1, 0));  // half a turn, without rounding
    // The state change and the removal of the reload come after this frame, so what the level's
    // first frame sets up cannot undo them.
    w.Frame();
    game::GameStateHelper::ChangeState(w.world(), game::GameState::Playing);
    w.world().Del<game::ReloadTime>(w.playerEntity());
}

void PlaceTarget(GameWorld& w, game::Point& point, engine::Vec3 offset) {
    const engine::Node& aim = *w.player().AimPoint;
    engine::Node& target = *point.Target;
    // Subtracting just the parent's position is right while the point is neither turned nor
    // scaled. With the aim at (0, 3, 15.5) facing -z and the first point at (0, 1, 10), offset (0,
    // 0, 2) means world (0, 3, 13.5), so local (0, 2, 3.5).
    target.SetLocalPosition(aim.Position() + aim.Rotation() * offset - target.Parent()->Position());
}

std::string AttackComponents(GameWorld& w) {
    ecs::World& world = w.world();
    const ecs::Entity e = w.playerEntity();
    struct Named {
        const char* name;
        bool has;
    };
    const Named all[] = {
        {"FindPointEvent", world.Has<game::FindPointEvent>(e)},
        {"Controllabe", world.Has<game::Controllabe>(e)},
        {"AttackFlag", world.Has<game::AttackFlag>(e)},
        {"MoveFlag", world.Has<game::MoveFlag>(e)},
        {"PreAttackDelay", world.Has<game::PreAttackDelay>(e)},
        {"SetPointFlag", world.Has<game::SetPointFlag>(e)},
        {"AttackReadyFlag", world.Has<game::AttackReadyFlag>(e)},
        {"AttackEvent", world.Has<game::AttackEvent>(e)},
        {"ComboFlag", world.Has<game::ComboFlag>(e)},
        {"Wait", world.Has<game::Wait>(e)},
        {"MoveToPreAttackPointFlag", world.Has<game::MoveToPreAttackPointFlag>(e)},
    };
    std::string out;
    for (const Named& n : all) {
        if (!n.has) continue;
        if (!out.empty()) out += ' ';
        out += n.name;
    }
    return out;
}

std::vector<float> RunningShakes(GameWorld& w) {
    std::vector<float> traumas;
    for (auto [entity, shake] : w.world().GetFilter<ecs::Inc<game::ShakeFlag>>())
        traumas.push_back(shake.trauma);
    // Sorted so that a test does not depend on the order in which the filter visits entities.
    std::sort(traumas.begin(), traumas.end());
    return traumas;
}

}  // namespace fixture
