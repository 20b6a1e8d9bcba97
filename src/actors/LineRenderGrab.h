#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class FieldBinder;
class LineRenderer;
}  // namespace engine

namespace game {

/// The fighter's two grab lines, growing out towards the chosen point and then following it.
class LineRenderGrab : public engine::Behaviour {
  public:
    using Line = std::array<engine::Vec3, 2>;  // [start, end]

    engine::Ref<engine::LineRenderer> LeftLineRenderer;
    engine::Ref<engine::LineRenderer> RightLineRenderer;
    float EndOffsetX = 0;    // world x at the point: + for the left line, - for the right
    float EndOffsetY = 0;    // world y at the point, both lines
    float StartOffsetX = 0;  // world x at the fighter: + left, - right
    float StartOffsetY = 0;  // world y at the fighter, both lines
    float Speed = 0;         // a line reaches full length after 1 / Speed seconds
    Line currentLeftPos{};
    Line currentRightPos{};
    float time = 0;  // growth progress: 0 while hidden, used clamped to [0, 1]

    /// Shows both lines from their starts to the part of the way to their full-length ends that
    /// `time` has grown, then grows `time` by this frame's delta × `Speed`.
    void SetPoints(const Line& pointsLeft, const Line& pointsRight);
    /// Both lines off and back to zero length; the next SetPoints grows them afresh.
    void Hide();

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
