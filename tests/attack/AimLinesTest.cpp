#include <gtest/gtest.h>

#include <vector>

#include "actors/LineRenderGrab.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "records/Components.h"
#include "support/AttackFixture.h"

using engine::Vec3;
using game::PointType;

namespace {

// The fighter's model stands at (0, 2, 16) and its aim node at (0, 3, 15.5); the left hand's own node
// is at (0, 1, 10) and its target is put 5 ahead of the aim node, at (0, 3, 10.5). The test fighter's
// grab lines start 0.5 to either side (along world x) and 1 up from the model and end 0.25 to either
// side of the point's node and 0.5 up: the left one runs from (0.5, 3, 16) to (0.25, 1.5, 10).
constexpr float kFrame = 0.125f;
const Vec3 kLeftStart{0.5f, 3, 16};
const Vec3 kRightStart{-0.5f, 3, 16};

Vec3 Mirrored(Vec3 v) {
    return {-v.x, v.y, v.z};
}

// A level whose fighter's grab lines grow at `grabSpeed`, with its left hand chosen in the next frame.
void ReadyToChoose(fixture::GameWorld& w, float grabSpeed) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::LeftHand}));
    w.player().Grab->Speed = grabSpeed;
    fixture::StartPlaying(w);
    fixture::PlaceTarget(w, w.point(0, 0), {0, 0, 5});
}

TEST(AimLinesTest, GrabLinesGrowToThePointOverOneOverSpeedSeconds) {
    struct Growth {
        float speed;
        std::vector<Vec3> leftEnds;  // frame by frame from the one in which the point is chosen
    };
    const Growth cases[] = {
        // A quarter of the way more each frame: full after 4 frames (1 / 2 s), then held there.
        {2,
         {kLeftStart,
          {0.4375f, 2.625f, 14.5f},
          {0.375f, 2.25f, 13},
          {0.3125f, 1.875f, 11.5f},
          {0.25f, 1.5f, 10},
          {0.25f, 1.5f, 10}}},
        {0, {kLeftStart, kLeftStart, kLeftStart}},
    };
    for (const Growth& c : cases) {
        SCOPED_TRACE(c.speed);
        fixture::GameWorld w;
        ReadyToChoose(w, c.speed);
        game::LineRenderGrab& grab = *w.player().Grab;
        for (size_t frame = 0; frame < c.leftEnds.size(); ++frame) {
            SCOPED_TRACE(frame);
            w.Frame(kFrame);
            ASSERT_TRUE(w.world().Has<game::SetPointFlag>(w.playerEntity()));
            EXPECT_TRUE(grab.LeftLineRenderer->enabled());
            EXPECT_TRUE(grab.RightLineRenderer->enabled());
            EXPECT_EQ(grab.LeftLineRenderer->Positions(), (std::vector<Vec3>{kLeftStart, c.leftEnds[frame]}));
            EXPECT_EQ(grab.RightLineRenderer->Positions(),
                      (std::vector<Vec3>{kRightStart, Mirrored(c.leftEnds[frame])}));
        }
    }
}

TEST(AimLinesTest, LinesShowWhileAPointIsChosenAndGoWithTheChoice) {
    fixture::GameWorld w;
    ReadyToChoose(w, 2);
    game::Player& player = w.player();
    game::LineRenderGrab& grab = *player.Grab;
    game::Point& point = w.point(0, 0);
    w.Frame(kFrame);
    w.Frame(kFrame);
    EXPECT_TRUE(player.AimLineRenderer->enabled());
    EXPECT_EQ(player.AimLineRenderer->Positions(), (std::vector<Vec3>{{0, 3, 15.5f}, {0, 3, 10.5f}}));
    EXPECT_TRUE(w.world().Has<game::SetPointEvent>(point.Entity)) << "told it is chosen, for its colours";

    fixture::PlaceTarget(w, point, {0, 0, -5});  // the choice is dropped in the next frame
    w.Frame(kFrame);
    ASSERT_FALSE(w.world().Has<game::SetPointFlag>(w.playerEntity()));
    EXPECT_FALSE(player.AimLineRenderer->enabled());
    EXPECT_EQ(player.AimLineRenderer->Positions(), (std::vector<Vec3>{{0, 3, 15.5f}, {0, 0, 0}}));
    EXPECT_FALSE(grab.LeftLineRenderer->enabled());
    EXPECT_FALSE(grab.RightLineRenderer->enabled());
    EXPECT_FLOAT_EQ(grab.time, 0);
    EXPECT_EQ(grab.currentLeftPos, (game::LineRenderGrab::Line{}));
    EXPECT_FALSE(w.world().Has<game::SetPointEvent>(point.Entity));

    fixture::PlaceTarget(w, point, {0, 0, 5});
    w.Frame(kFrame);
    EXPECT_EQ(grab.LeftLineRenderer->Positions(), (std::vector<Vec3>{kLeftStart, kLeftStart}))
        << "chosen again: grown afresh";
}

TEST(AimLinesTest, APointWithoutALivingEntityStillGetsItsLines) {
    fixture::GameWorld w;
    ReadyToChoose(w, 2);
    w.world().Destroy(w.point(0, 0).Entity);
    w.Frame(kFrame);
    w.Frame(kFrame);
    EXPECT_EQ(w.player().Grab->LeftLineRenderer->Positions(),
              (std::vector<Vec3>{kLeftStart, {0.4375f, 2.625f, 14.5f}}));
    EXPECT_FALSE(w.point(0, 0).Entity.IsAlive());
}

}  // namespace
