/*
 * Draws two lines that grow over successive SetPoints calls. Each call draws the growth reached so
 * far and then advances `time`, so the first one after Hide shows zero length.
 */
#include "actors/LineRenderGrab.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "engine/render/LineRenderer.h"

namespace game {

namespace {

// With k = 0.25, a line from x = 0 to x = 4 ends at x = 1.
LineRenderGrab::Line Grown(const LineRenderGrab::Line& full, float k) {
    return {full[0], full[0] + (full[1] - full[0]) * k};
}

void Show(engine::LineRenderer& renderer, const LineRenderGrab::Line& line) {
    // Set before enabling, so the points of the last showing do not reappear.
    renderer.SetPositions({line[0], line[1]});
    renderer.SetEnabled(true);
}

}  // namespace

void LineRenderGrab::SetPoints(const Line& pointsLeft, const Line& pointsRight) {
    // `time` runs on past 1. At Speed 4 and frames of 0.125 s, k goes 0, 0.5, 1 and stays at 1.
    const float k = std::clamp(time, 0.0f, 1.0f);
    currentLeftPos = Grown(pointsLeft, k);
    currentRightPos = Grown(pointsRight, k);
    Show(*LeftLineRenderer, currentLeftPos);
    Show(*RightLineRenderer, currentRightPos);
    time += engine::Time::DeltaTime() * Speed;
}

void LineRenderGrab::Hide() {
    time = 0;
    LeftLineRenderer->SetEnabled(false);
    RightLineRenderer->SetEnabled(false);
    currentLeftPos = {};
    currentRightPos = {};
}

void LineRenderGrab::Fields(engine::FieldBinder& b) {
    b.Field("LeftLineRenderer", &LineRenderGrab::LeftLineRenderer);
    b.Field("RightLineRenderer", &LineRenderGrab::RightLineRenderer);
    b.Field("EndOffsetX", &LineRenderGrab::EndOffsetX);
    b.Field("EndOffsetY", &LineRenderGrab::EndOffsetY);
    b.Field("StartOffsetX", &LineRenderGrab::StartOffsetX);
    b.Field("StartOffsetY", &LineRenderGrab::StartOffsetY);
    b.Field("Speed", &LineRenderGrab::Speed);
}

}  // namespace game
