#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "app/HeadlessRun.h"
#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "support/TempFolder.h"

namespace {

using engine::Vec3;

// True when the world spot, grown by `radius` across the view, lies whole in front of the camera and
// inside the screen.
bool OnScreen(const engine::Camera& camera, Vec3 spot, float radius) {
    const Vec3 right = camera.node().Right() * radius, up = camera.node().Up() * radius;
    for (Vec3 corner : {spot - right - up, spot + right - up, spot - right + up, spot + right + up}) {
        const Vec3 s = camera.WorldToScreenPoint(corner);
        if (s.z <= camera.nearClipPlane || s.x < 0 || s.y < 0 || s.x > engine::Screen::Width() ||
            s.y > engine::Screen::Height())
            return false;
    }
    return true;
}

// True when a volume of an enemy's body lies within `distance` of the camera.
bool InsideAnEnemy(const engine::Camera& camera, float distance) {
    auto& physics = engine::App::Current().Get<engine::Physics>();
    const Vec3 eye = camera.node().Position();
    for (engine::Collider* volume : physics.OverlapCapsule(eye, eye, distance, -1, false))
        if (volume->node().GetInParent<game::EnemyActor>()) return true;
    return false;
}

// The bot plays every shipped level; in every frame of play with the fighter alive, the fighter's body
// and the chosen point's spot are seen whole by the game camera, and the camera keeps out of the
// enemies' bodies.
TEST(CameraFramingTest, TheFighterAndTheChosenPointStayOnScreenThroughABotFight) {
    fixture::TempFolder save("camera-save");
    app::HeadlessOptions options;
    options.save = save.Path();
    options.seed = 3;
    std::ostringstream out;
    app::HeadlessRun run(options, out);

    std::map<std::string, int> offFighter, offPoint, inside, frames;
    while (run.Step()) {
        const auto* runtime = engine::Registry::Get<game::RuntimeData>();
        auto* world = engine::Registry::Get<ecs::World>();
        const engine::Camera* camera = engine::Camera::Main();
        if (!runtime || !world || !camera || runtime->GameState != game::GameState::Playing) continue;
        const game::Player& fighter = *runtime->Player;
        if (world->Has<game::DeadFlag>(fighter.Entity)) continue;
        const std::string level = fighter.node().GetScene()->Name();
        ++frames[level];
        // the body from the feet to the head, about a unit across
        if (!OnScreen(*camera, fighter.node().Position() + Vec3(0, 0.9f, 0), 0.9f)) ++offFighter[level];
        if (InsideAnEnemy(*camera, 1)) ++inside[level];
        if (world->Has<game::SetPointFlag>(fighter.Entity)) {
            const game::Point* point = world->AddOrGet<game::SetPointFlag>(fighter.Entity).point.Get();
            if (point && !OnScreen(*camera, point->Target->Position(), 0.5f)) ++offPoint[level];
        }
    }
    run.Finish();
    ASSERT_FALSE(frames.empty()) << out.str();
    for (const auto& [level, count] : frames) {
        EXPECT_EQ(offFighter[level], 0)
            << level << ": the fighter off screen in " << offFighter[level] << " of " << count << " frames";
        EXPECT_EQ(offPoint[level], 0) << level << ": the chosen point off screen in " << offPoint[level]
                                      << " of " << count << " frames";
        EXPECT_EQ(inside[level], 0) << level << ": the camera in an enemy's body in " << inside[level]
                                    << " of " << count << " frames";
    }
}

}  // namespace
