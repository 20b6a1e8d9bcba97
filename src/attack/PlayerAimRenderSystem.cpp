/*
 * Keeps the aim line in step with SetPointFlag: while the flag is there the line is on and ends at
 * the chosen point's Target node, otherwise it is switched off.
 */
#include "attack/PlayerAimRenderSystem.h"

#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"

namespace game {

void PlayerAimRenderSystem::Run() {
    for (auto [entity, ref] : *_filter) {
        Player& player = *ref.value;
        engine::LineRenderer& line = *player.AimLineRenderer;
        // Without a chosen point the end stays at the world origin, which does not show because
        // the line is off by then.
        engine::Vec3 end(0);
        if (_world->Has<SetPointFlag>(entity)) {
            // The flag is known to exist here, so AddOrGet only reads it.
            end = _world->AddOrGet<SetPointFlag>(entity).point->Target->Position();
            if (!line.enabled()) line.SetEnabled(true);
        } else if (line.enabled()) {
            line.SetEnabled(false);
        }
        // Given every frame, also while the line is off.
        line.SetPositions({player.AimPoint->Position(), end});
    }
}

}  // namespace game
