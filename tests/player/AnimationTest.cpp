#include <gtest/gtest.h>

#include <cmath>

#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "engine/math/Rotation.h"
#include "game/Game.h"
#include "records/Components.h"
#include "support/LevelFixture.h"

using engine::Vec3;
using game::PointType;

namespace {

struct AnimationTest : ::testing::Test {
    fixture::GameWorld w;

    void SetUp() override {
        fixture::NeverChoosePoints(*w.settings);
        w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head}));
        w.PlayToPlaying();
    }
    Vec3 smooth() { return w.world().AddOrGet<game::TransformRef>(w.playerEntity()).smoothDirection; }
    engine::Node& view() { return *w.player().ViewTransform; }
};

TEST_F(AnimationTest, SmoothedSteeringDriftsAtItsRateAndNeverSnaps) {
    w.settings->AnimationSmoothSpeed = 4;
    const float keep = 1 - 4.0f / 60;  // of the remaining way, per frame
    w.Joystick({1, 0});
    w.Frame(30);
    const float reached = 1 - std::pow(keep, 30.0f);
    EXPECT_NEAR(smooth().x, reached, 1e-4f);
    w.Release();
    w.Frame(30);
    EXPECT_NEAR(smooth().x, reached * std::pow(keep, 30.0f), 1e-4f);
    EXPECT_GT(smooth().x, 0);

    // During a dash it heads straight ahead, whatever the finger does.
    w.world().AddOrGet<game::MoveFlag>(w.playerEntity());
    w.Joystick({-1, -1});
    w.Frame(200);
    EXPECT_NEAR(smooth().x, 0, 0.01f);
    EXPECT_NEAR(smooth().y, 1, 0.01f);
}

TEST_F(AnimationTest, TheModelLooksAtTheChosenPointDuringADashAndRelaxesAfterIt) {
    ecs::Entity fighter = w.playerEntity();
    const engine::Quat tilted = engine::FromEuler({0, 40, 25});
    view().SetLocalRotation(tilted);

    // A dash without a chosen point leaves the model alone.
    w.world().AddOrGet<game::MoveFlag>(fighter);
    w.Frame();
    EXPECT_LT(engine::Angle(view().LocalRotation(), tilted), 1e-3f);

    game::Point& point = w.point(0, 1);
    w.world().AddOrGet<game::SetPointFlag>(fighter).point = point;
    w.Frame();
    Vec3 toPoint = glm::normalize(point.Target->Position() - w.player().node().Position());
    EXPECT_GT(glm::dot(view().Forward(), toPoint), 0.99999f);

    // Back in line with the root over a few seconds: about a third of the turn is left after one,
    // (1 - 1/60)^60 at 60 frames a second.
    w.world().Del<game::MoveFlag>(fighter);
    w.world().Del<game::SetPointFlag>(fighter);
    float turned = engine::Angle(view().LocalRotation(), engine::IdentityQuat());
    ASSERT_GT(turned, 5);
    w.Frame(60);
    EXPECT_NEAR(engine::Angle(view().LocalRotation(), engine::IdentityQuat()),
                turned * std::pow(1 - 1.0f / 60, 60.0f), 0.02f * turned);
    w.Frame(300);
    EXPECT_LT(engine::Angle(view().LocalRotation(), engine::IdentityQuat()), 0.5f);
}

}  // namespace
