/*
 * Turns the fighter's visible model, not its root: towards the chosen point's target while
 * dashing, otherwise back to an identity local rotation.
 */
#include "player/PlayerRotateToPointSystem.h"

#include <algorithm>

#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"

namespace game {

void PlayerRotateToPointSystem::Run() {
    for (auto [entity, player, point, move] : *_aimFilter) {
        engine::Node& view = *player.value->ViewTransform;
        engine::Vec3 toPoint = point.point->Target->Position() - player.value->node().Position();
        view.SetRotation(engine::LookRotation(toPoint, view.Up()));
    }
    // No tuning value: about a third of the offset is left after a second.
    float fraction = std::clamp(engine::Time::DeltaTime(), 0.0f, 1.0f);
    for (auto [entity, player] : *_restFilter) {
        engine::Node& view = *player.value->ViewTransform;
        // Each frame covers a share of what is left, 2% for a 0.02 s frame, so the turn slows as
        // it nears rest.
        view.SetLocalRotation(engine::NLerp(view.LocalRotation(), engine::IdentityQuat(), fraction));
    }
}

}  // namespace game
