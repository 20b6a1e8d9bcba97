/*
 * Loads a level with one two-point enemy, steps three frames and expects a world.
 */
#include <gtest/gtest.h>

#include "game/Game.h"
#include "support/LevelFixture.h"

TEST(GameFlowSmoke, LevelLoads) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({game::PointType::Foot, game::PointType::Head}));
    w.Frame(3);
    EXPECT_TRUE(w.game().World() != nullptr);
}
