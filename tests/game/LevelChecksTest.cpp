/*
 * Loads levels with one thing changed in each and checks how the load answers. A case may edit the
 * scene and its driver or switch combos on. A broken level must end its load with an
 * engine::DataError, whose message is compared whole, and leave no world behind; a level within
 * the rules must load and have one. The cases sit in tables, so another check of either kind needs
 * only another row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actors/EnemyActor.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/data/Json.h"
#include "engine/data/SceneFiles.h"
#include "game/Game.h"
#include "records/StaticData.h"
#include "support/LevelFixture.h"

namespace {

using game::PointType;

// Needs an enemy list whose first entry is set, which holds for each edit here because the level
// is built with an enemy.
game::EnemyActor& FirstEnemy(game::Game& game) {
    return *game.SceneData.Enemies.front();
}

// A level with one hand-made fault stops its load with one line naming the scene's file, the object
// and the field; the level driver builds no world, so nothing of the level runs.
TEST(LevelChecksTest, ABrokenLevelDoesNotStartAndNamesSceneObjectAndField) {
    struct Case {
        const char* fault;
        std::function<void(engine::Scene&, game::Game&)> edit;
        bool combos;
        const char* message;
    } cases[] = {
        {"an enemy off the ground",
         [](engine::Scene&, game::Game& g) {
             FirstEnemy(g).node().SetPosition({0, 2, 10});
         },
         false, "<file>: Enemy0: position: expected an enemy standing at height 0, got a height of 2.00"},
        {"a start point behind its enemy",
         [](engine::Scene&, game::Game& g) {
             FirstEnemy(g).StartPoint->SetLocalPosition({0, 2, -6});
         },
         false,
         "<file>: Enemy0: StartPoint: expected a start point in front of the enemy, on its facing "
         "line (its local +z axis), got one at local x 0.00, z -6.00"},
        {"a start point beside its enemy's facing line",
         [](engine::Scene&, game::Game& g) {
             FirstEnemy(g).StartPoint->SetLocalPosition({3, 2, 6});
         },
         false,
         "<file>: Enemy0: StartPoint: expected a start point in front of the enemy, on its facing "
         "line (its local +z axis), got one at local x 3.00, z 6.00"},
        {"a start point on its enemy's centre",
         [](engine::Scene&, game::Game& g) {
             // In front of the enemy and on its line, so only the distance can be at fault. Height
             // is left out of it: the message says 0.50, while with the y of 2 the distance would
             // be about 2.06.
             FirstEnemy(g).StartPoint->SetLocalPosition({0, 2, 0.5f});
         },
         false,
         "<file>: Enemy0: StartPoint: expected a start point at least 1.00 from the enemy's centre, "
         "got 0.50"},
        {"a turned enemy whose start point stayed where it was in the world",
         [](engine::Scene&, game::Game& g) {
             engine::Node& enemy = FirstEnemy(g).node();
             // Read before the turn, which carries the start point along with the enemy. Putting
             // it back afterwards flips its local z from 6 to -6.
             engine::Vec3 start = FirstEnemy(g).StartPoint->Position();
             enemy.SetRotation(engine::Quat(glm::radians(engine::Vec3(0, 180, 0))));
             FirstEnemy(g).StartPoint->SetPosition(start);
         },
         false,
         "<file>: Enemy0: StartPoint: expected a start point in front of the enemy, on its facing "
         "line (its local +z axis), got one at local x 0.00, z -6.00"},
        {"an enemy without its middle point",
         [](engine::Scene&, game::Game& g) { FirstEnemy(g).MidPoint = {}; }, false,
         "<file>: Enemy0: MidPoint: expected a reference, got none"},
        {"a point without the piece its strikes sever",
         [](engine::Scene&, game::Game& g) { FirstEnemy(g).Points[1]->CutPart = {}; }, false,
         "<file>: Enemy0/Point1: CutPart: expected a reference, got none"},
        {"a lost entry in the level's enemy list",
         [](engine::Scene&, game::Game& g) { g.SceneData.Enemies.emplace_back(); }, false,
         "<file>: Game: SceneData.Enemies[1]: expected a reference, got none"},
        {"a level without its gameplay camera",
         [](engine::Scene&, game::Game& g) { g.SceneData.GameplayCamera = {}; }, false,
         "<file>: Game: SceneData.GameplayCamera: expected a reference, got none"},
        {"orbit limits the wrong way round",
         [](engine::Scene&, game::Game& g) {
             // Both limits are set, so the fault does not depend on the values the level was built
             // with.
             g.SceneData.MinY = 5;
             g.SceneData.MaxY = 2;
         },
         false,
         "<file>: Game: SceneData.MinY: expected a lower orbit limit below SceneData.MaxY (2.00), "
         "got 5.00"},
        {"an enemy without points, which could never be beaten",
         [](engine::Scene&, game::Game& g) { FirstEnemy(g).Points.clear(); }, false,
         "<file>: Enemy0: Points: expected at least one entry, got an empty list"},
        {"combos on and a point without a cover to shake", nullptr, true,
         "<file>: Enemy0/Point0: LockView: expected a cover (combo strikes shake it), got none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new game for each case, so no world or setting of the case before can reach the checks
        // below.
        fixture::GameWorld w;
        // Has to come before the load, since the checks run during it and ask for covers only with
        // combos on.
        w.settings->EnableCombo = c.combos;
        fixture::LevelBuilder level;
        level.Enemy({PointType::Foot, PointType::LeftHand, PointType::Head});
        if (c.edit) level.Edit(c.edit);
        // Stays in place when the load does not throw, so the comparison below then fails with a
        // text that says why.
        std::string message = "(no DataError)";
        try {
            w.LoadLevel(level);
        } catch (const engine::DataError& error) {
            message = error.what();
        }
        // Named by the file the designer edits, as every other data fault is.
        std::string expected = c.message;
        expected.replace(0, std::string("<file>").size(), engine::SceneFiles::Path("Level"));
        EXPECT_EQ(message, expected);
        EXPECT_EQ(engine::Registry::Get<ecs::World>(), nullptr);
        auto drivers = w.app().Scenes().ActiveScene().FindAll<game::Game>();
        // The scene and its driver are still there after the failed load. This stops the test
        // before front() is called on an empty list.
        ASSERT_EQ(drivers.size(), 1u);
        EXPECT_EQ(drivers.front()->World(), nullptr);
    }
}

// What the checks leave alone: covers are only needed with combos on, and an enemy may be turned any way
// with its start point turning with it.
TEST(LevelChecksTest, LevelsWithinTheRulesStart) {
    struct Case {
        const char* level;
        std::function<void(engine::Scene&, game::Game&)> edit;
        bool combos;
        std::vector<PointType> points;
    } cases[] = {
        {"coverless points with combos off", nullptr, false, {PointType::Foot, PointType::Head}},
        {"an enemy turned half round",
         [](engine::Scene&, game::Game& g) {
             // Only the enemy is turned here. Its start point turns with it and keeps its local
             // place in front, unlike in the broken case, where it is put back in the world.
             FirstEnemy(g).node().SetRotation(engine::Quat(glm::radians(engine::Vec3(0, 180, 0))));
         },
         false,
         {PointType::Head}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fixture::GameWorld w;
        w.settings->EnableCombo = c.combos;
        fixture::LevelBuilder level;
        level.Enemy(c.points);
        if (c.edit) level.Edit(c.edit);
        // A throw is recorded as a failure of this case, and the loop still goes on to the next
        // one.
        EXPECT_NO_THROW(w.LoadLevel(level));
        EXPECT_NE(w.game().World(), nullptr);
    }
}

}  // namespace
