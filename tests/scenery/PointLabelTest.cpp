/*
 * Checks that labels under attack points show only on living points of the enemy now being fought.
 * The fixture plays a level of two enemies up to the fight; the test hangs labelled canvases under
 * three points, then kills one point and finally marks the enemy dead, reading the canvases after
 * some frames.
 */
#include <gtest/gtest.h>

#include "../support/LevelFixture.h"
#include "actors/EnemyActor.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "records/PlayerComponents.h"
#include "scenery/PointLabel.h"

using namespace fixture;
using engine::Canvas;
using engine::Node;
using game::PointType;

namespace {

// Two enemies: the first with a foot that dies at one strike and a head of three, the second a head.
struct PointLabelTest : ::testing::Test {
    GameWorld level;

    PointLabelTest() {
        NeverChoosePoints(*level.settings);
        level.LoadLevel(LevelBuilder()
                            .Enemy(EnemyPlan{{{PointType::Foot, 1}, {PointType::Head, 3}}})
                            .Enemy({PointType::Head}));
        level.PlayToPlaying();
    }
    // Labels under the point, as the enemies' prefabs carry them.
    Canvas& Labels(game::Point& point) {
        Node& node = Node::Create("Labels", &point.node());
        node.Add<game::PointLabel>();
        Canvas& canvas = node.Add<Canvas>();
        canvas.worldSpace = true;
        return canvas;
    }
};

TEST_F(PointLabelTest, LabelsShowOnlyOnTheLivePointsOfTheEnemyBeingFought) {
    Canvas& foot = Labels(level.point(0, 0));
    Canvas& head = Labels(level.point(0, 1));
    Canvas& other = Labels(level.point(1, 0));
    level.Frame(2);
    // IsActiveAndEnabled covers both ways of hiding, a disabled canvas and an inactive node.
    EXPECT_TRUE(foot.IsActiveAndEnabled());
    EXPECT_TRUE(head.IsActiveAndEnabled());
    EXPECT_FALSE(other.IsActiveAndEnabled()) << "the next enemy's points are not yet to be aimed at";

    level.Strike(0, 0);
    level.Frame(2);
    EXPECT_FALSE(foot.IsActiveAndEnabled()) << "gone with the point";
    EXPECT_TRUE(head.IsActiveAndEnabled());

    // The flag is set by hand while the head has not been struck, so only the enemy's death can
    // hide this label.
    level.world().AddOrGet<game::DeadFlag>(level.enemy(0).Entity);
    level.Frame(2);
    EXPECT_FALSE(head.IsActiveAndEnabled()) << "a dead enemy's points are no target";
}

}  // namespace
