/*
 * Plays levels one after another, with a broken one among them, and checks what the registry, the
 * entities and the log hold after each load. The first two tests build their levels in code and
 * play them through fixture::GameWorld; the last one runs the shipped scene files from a temporary
 * data folder. Entity handles taken in one level are kept across the next load, to show that they
 * notice their world is gone. Enemies and attack points report a missing world as log lines, which
 * are counted by their text, while the debug buttons report it by throwing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/data/DataDirectory.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"
#include "support/TempDataDirectory.h"

using game::PointType;

namespace {

// Matches a part of the line, so the short text "ecs:" finds it anywhere in a message. A line that
// holds the text twice still counts once.
size_t CountLines(const engine::LogCapture& log, const std::string& text) {
    return static_cast<size_t>(
        std::count_if(log.Lines().begin(), log.Lines().end(),
                      [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// What the registry holds for the running level: its own world and records, or nothing.
void ExpectPublished(game::Game* level) {
    // The three are compared by address, so a world or record left over from an earlier level
    // fails even if its contents are the same.
    EXPECT_EQ(engine::Registry::Get<ecs::World>(), level ? level->World() : nullptr);
    EXPECT_EQ(engine::Registry::Get<game::RuntimeData>(), level ? level->RuntimeData.get() : nullptr);
    EXPECT_EQ(engine::Registry::Get<game::SceneData>(), level ? &level->SceneData : nullptr);
}

// Every enemy and attack point of the scene owns a live entity of the running level's world.
void ExpectEntitiesIn(const std::vector<game::EnemyActor*>& enemies, ecs::World& world) {
    // An empty list would pass the loop below with nothing checked. The assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_FALSE(enemies.empty());
    for (game::EnemyActor* enemy : enemies) {
        EXPECT_EQ(enemy->Entity.GetWorld(), &world) << enemy->node().Name();
        EXPECT_TRUE(world.Has<game::Enemy>(enemy->Entity)) << enemy->node().Name();
        for (auto& point : enemy->Points) EXPECT_TRUE(world.Has<game::PointRef>(point->Entity));
    }
}

// A broken level played between two good ones, loaded as a win loads the next level.
TEST(LevelFlowTest, EveryLevelStartPublishesItsOwnWorldOrNone) {
    // One broken level with the log lines it must cause; `what` goes into the trace, so a failure
    // names its case.
    struct Case {
        const char* what;
        fixture::LevelBuilder broken;
        std::vector<const char*> reported;  // one line each, naming the object
    };
    // The third case names only the enemies' lines; lines about its attack points may appear too
    // and are not counted.
    const Case cases[] = {
        {"a level without enemies", fixture::LevelBuilder(), {"the level has no enemies"}},
        {"enemies without a level driver",
         fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head}).WithoutDriver(),
         {"enemy 'Enemy0' finds no level world", "attack point 'Point0' finds no level world",
          "attack point 'Point1' finds no level world"}},
        {"two enemies without a level driver",
         fixture::LevelBuilder().Enemy({PointType::Head}).Enemy({PointType::Head}, true).WithoutDriver(),
         {"enemy 'Enemy0' finds no level world", "enemy 'Enemy1' finds no level world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world and log, so a count of one cannot include a line from the
        // case before.
        fixture::GameWorld w;
        w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head}), "First");
        w.Frame();
        // Copies of the handles, taken while the first world lives, so that they can be questioned
        // once the scene is replaced.
        ecs::Entity firstFighter = w.playerEntity();
        ecs::Entity firstEnemy = w.enemy(0).Entity;
        ASSERT_TRUE(firstEnemy.IsAlive());

        // The level has to be added under its name before LoadScene can ask for that name.
        w.AddLevel(c.broken, "Broken");
        w.app().Scenes().LoadScene("Broken");
        w.Frame(2);
        ExpectPublished(nullptr);
        EXPECT_FALSE(firstFighter.IsAlive());
        // A handle that outlives its world must answer null here, not the address of the old
        // world.
        EXPECT_EQ(firstEnemy.GetWorld(), nullptr);
        // Exactly one line: silence fails, and so does a report repeated in the second frame.
        for (const char* line : c.reported) EXPECT_EQ(CountLines(w.log, line), 1u) << line;
        // Runs no times for the level without enemies; for the others it shows that no enemy got
        // an entity, not even one in the first level's world.
        for (game::EnemyActor* enemy : w.sceneEnemies()) EXPECT_TRUE(enemy->Entity.IsEmpty());

        w.AddLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head}), "Third");
        w.app().Scenes().LoadScene("Third");
        w.Frame(2);
        ExpectPublished(&w.game());
        ExpectEntitiesIn(w.sceneEnemies(), w.world());
        // The log is not cleared within a case, so this covers all three levels and the changes
        // between them.
        EXPECT_EQ(CountLines(w.log, "ecs:"), 0u);
    }
}

// The debug screen's buttons need a running level to win or lose in.
TEST(LevelFlowTest, DebugButtonsOutsideALevelReportThemselves) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}).WithoutDriver(), "Broken");
    w.Frame();
    auto* debug = w.ui().node().GetInChildren<game::DebugScreen>(true);
    ASSERT_NE(debug, nullptr);
    // Pointers to member functions, so that both buttons go through the same check with their own
    // message.
    const std::pair<void (game::DebugScreen::*)(), const char*> buttons[] = {
        {&game::DebugScreen::Win, "the debug screen's Win finds no level world"},
        {&game::DebugScreen::Lose, "the debug screen's Lose finds no level world"},
    };
    for (auto [press, message] : buttons) {
        try {
            (debug->*press)();
            // A non-fatal failure, so a silent Win does not keep Lose from being tried.
            ADD_FAILURE() << message << ": nothing reported";
        } catch (const engine::SceneError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// The shipped levels, with a scene between them whose level driver was lost (its behaviours key
// mangled in an edit): the enemies start there and find no level world.
struct ShippedLevelFlowTest : ::testing::Test {
    engine::App app;
    engine::LogCapture log;
    std::string shipped = engine::DataDirectory();  // before the test's own folder replaces it
    // "scenes" is a folder of the test's own, not a link to the shipped one, so Driverless.json
    // can be written beside the linked scenes without landing among the shipped files.
    fixture::TempDataDirectory data{"flow", {"scenes"}};

    void SetUp() override {
        data.Link(shipped, {"prefabs", "animations", "materials", "settings.json", "levels.json"});
        // Every shipped scene, since the level list checks the files it names.
        for (const auto& scene : std::filesystem::directory_iterator(shipped + "/scenes")) {
            std::string file = "scenes/" + scene.path().filename().string();
            data.Link(shipped, {file.c_str()});
        }
        // Prefs go to the temporary folder, which keeps what the levels save apart from the real
        // preferences.
        engine::Prefs::SetDirectory(data.FileOf("prefs"));
        game::RegisterGameTypes();
    }
    // Level01 without its `Game` behaviour, with `extraEnemies` more copies of its enemy.
    void WriteDriverless(int extraEnemies) {
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(shipped + "/scenes/Level01.json"));
        // Stays null until the loop meets "Enemy1", which the assertion below relies on.
        nlohmann::json enemy;
        for (auto& node : scene["nodes"]) {
            // Only the behaviours go; the node itself stays in the scene. The default "" lets
            // nodes without a name pass through the comparison.
            if (node.value("name", "") == "Game") node.erase("behaviours");
            // A copy, so renaming and moving it later leaves the original Enemy1 as it was.
            if (node.value("name", "") == "Enemy1") enemy = node;
        }
        ASSERT_FALSE(enemy.is_null());
        // The copies are added after the search loop has ended, since growing the array during it
        // would invalidate its iterators. They stand in a row along x: Extra0 at 8, Extra1 at 16.
        for (int i = 0; i < extraEnemies; ++i) {
            enemy["name"] = "Extra" + std::to_string(i);
            enemy["position"] = {8.0 * (i + 1), 0, 34};
            scene["nodes"].push_back(enemy);
        }
        data.Write("scenes/Driverless.json", scene.dump());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(1.0f / 60.0f);
    }
    // Gives null for a scene without a Game behaviour, as in Driverless, so callers check before
    // using it.
    game::Game* Driver() {
        auto found = app.Scenes().ActiveScene().FindAll<game::Game>();
        return found.empty() ? nullptr : found.front();
    }
};

TEST_F(ShippedLevelFlowTest, ALevelWhoseDriverIsLostFindsNoWorldAndTheNextLevelPlays) {
    for (int extra : {0, 1}) {
        SCOPED_TRACE(std::to_string(extra) + " extra enemies");
        WriteDriverless(extra);
        // The log belongs to the fixture and lasts through both rounds; without clearing it the
        // second round would count Enemy1's line twice.
        log.Clear();
        app.Scenes().LoadNow("Level01");
        Frames(1);
        ecs::Entity fighter = app.Scenes().ActiveScene().FindAll<game::Player>().front()->Entity;
        ASSERT_TRUE(fighter.IsAlive());

        app.Scenes().LoadScene("Driverless");
        Frames(2);
        EXPECT_EQ(app.Scenes().ActiveScene().Name(), "Driverless");
        EXPECT_EQ(engine::Registry::Get<ecs::World>(), nullptr);
        EXPECT_EQ(fighter.GetWorld(), nullptr);
        EXPECT_EQ(CountLines(log, "enemy 'Enemy1' finds no level world"), 1u);
        // With no extra enemy the line must be missing, with one it must appear once.
        EXPECT_EQ(CountLines(log, "enemy 'Extra0' finds no level world"), static_cast<size_t>(extra));

        app.Scenes().LoadScene("Level02");
        Frames(2);
        game::Game* level = Driver();
        ASSERT_NE(level, nullptr);
        // Fatal, because the world is dereferenced two lines further on.
        ASSERT_NE(level->World(), nullptr);
        EXPECT_EQ(engine::Registry::Get<ecs::World>(), level->World());
        ExpectEntitiesIn(app.Scenes().ActiveScene().FindAll<game::EnemyActor>(), *level->World());
        EXPECT_EQ(CountLines(log, "ecs:"), 0u);
    }
}

}  // namespace
