/*
 * Logs on each update the dot product of the node's forward and the unit direction to its target.
 */
#include "scenery/FacingLog.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/math/Types.h"

namespace game {

void FacingLog::Update() {
    if (!target) return;
    // When both positions coincide the direction is zero, so 0 is logged, as for a target square
    // to the side.
    const engine::Vec3 direction = engine::NormalizedOrZero(target->Position() - node().Position());
    engine::Log::Line(engine::ToText(engine::dot(direction, node().Forward())));
}

void FacingLog::Fields(engine::FieldBinder& b) {
    b.Field("target", &FacingLog::target);
}

}  // namespace game
