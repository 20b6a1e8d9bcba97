#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/EnemyActor.h"
#include "engine/core/Node.h"
#include "game/Game.h"
#include "records/Components.h"
#include "records/Progress.h"
#include "records/RuntimeData.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"
#include "support/PointerPlay.h"

using game::GameState;
using game::PointType;

namespace {

// The enemy nearest to where the fighter launched its last attack.
int EnemyBesideTheLaunch(fixture::GameWorld& w) {
    engine::Vec3 from = w.world().AddOrGet<game::TransformRef>(w.playerEntity()).preAttackPosition;
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(w.game().SceneData.Enemies.size()); ++i)
        if (glm::distance(from, w.enemy(i).node().Position()) <
            glm::distance(from, w.enemy(nearest).node().Position()))
            nearest = i;
    return nearest;
}

TEST(PlayThroughTest, ThreeEnemiesAreBeatenToTheWinThroughThePointerAlone) {
    fixture::GameWorld w;
    w.settings->DotAttack = std::cos(glm::radians(4.0f));  // a narrow aim: points 1 apart are steered onto
    fixture::LevelBuilder level;
    for (int i = 0; i < 3; ++i)
        level.Enemy({PointType::LeftHand, PointType::RightHand, PointType::Head}, /*move=*/i > 0);
    w.LoadLevel(level);
    ASSERT_EQ(game::Progress::CurrentLevel(), 0);

    fixture::PlayToPlayingThumbOnStick(w);
    std::vector<fixture::StrikeMade> strikes;
    std::vector<int> launchedBeside;
    while (w.runtime().GameState == GameState::Playing && strikes.size() < 12) {
        strikes.push_back(fixture::AimAndStrikeNextPoint(w));
        launchedBeside.push_back(EnemyBesideTheLaunch(w));
    }

    // Each enemy loses a hand, then the other, which leaves it two points and lets its head be chosen;
    // the strike on the head kills it and hands the fighter over to the next enemy's start point.
    std::vector<fixture::StrikeMade> expected;
    for (int enemy : {0, 1, 2})
        for (PointType point : {PointType::LeftHand, PointType::RightHand, PointType::Head})
            expected.push_back({enemy, point});
    EXPECT_EQ(strikes, expected);
    EXPECT_EQ(launchedBeside, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(w.runtime().GameState, GameState::Win);
    EXPECT_EQ(w.runtime().IndexEnemy, 2);
    EXPECT_EQ(game::Progress::CurrentLevel(), 1);
    EXPECT_TRUE(w.ui().WinScreen->node().ActiveSelf());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.world().Has<game::DeadFlag>(w.enemy(i).Entity)) << "enemy " << i;
    EXPECT_FALSE(w.world().Has<game::DeadFlag>(w.playerEntity()));
}

}  // namespace
