/*
 * Draws two lines from the fighter's model to the chosen point and marks that point's entity with
 * SetPointEvent. The two filters split the player entities by SetPointFlag: those with it get
 * fresh line ends on each run, those without it have the lines hidden.
 */
#include "attack/LineRenderGrabSystem.h"

#include "actors/LineRenderGrab.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "records/EnemyComponents.h"

namespace game {

void LineRenderGrabSystem::Run() {
    // Read before either loop, so the fighter, its Grab and its Animator must be set whenever this
    // runs, even if both filters are empty.
    Player& player = *_runtimeData->Player;
    LineRenderGrab& grab = *player.Grab;
    const engine::Vec3 o = player.Animator->node().Position();  // the lines start at the animated model

    for (auto [entity, ref, chosen] : *_filter) {
        Point& point = *chosen.point;
        const engine::Vec3 q = point.node().Position();
        // Offsets along the world axes, whichever way the fighter faces.
        const LineRenderGrab::Line left{engine::Vec3(o.x + grab.StartOffsetX, o.y + grab.StartOffsetY, o.z),
                                        engine::Vec3(q.x + grab.EndOffsetX, q.y + grab.EndOffsetY, q.z)};
        // The X offsets are mirrored and the Y offsets shared: with o.x at 1 and StartOffsetX at
        // 0.2, the left line starts at 1.2 and this one at 0.8.
        const LineRenderGrab::Line right{engine::Vec3(o.x - grab.StartOffsetX, o.y + grab.StartOffsetY, o.z),
                                         engine::Vec3(q.x - grab.EndOffsetX, q.y + grab.EndOffsetY, q.z)};
        grab.SetPoints(left, right);
        if (_world->IsAlive(point.Entity)) _world->AddOrGet<SetPointEvent>(point.Entity);
    }
    for ([[maybe_unused]] auto [entity, ref] : *_filterHide) {
        // One line still on is enough to hide both; once both are off, later frames skip the call.
        if (grab.LeftLineRenderer->enabled() || grab.RightLineRenderer->enabled()) grab.Hide();
    }
}

}  // namespace game
