/*
 * Pins down how a stored level number becomes a scene, which level lists and settings files are
 * refused with what message, and what the settings hold when nothing is given. The first tests use
 * lists built in code; the parsing tests send JSON text through JsonDocument::Parse and then
 * FromJson, and either step may raise the DataError they wait for. The last two run a whole game
 * world, where stored progress and the level list together decide the scene that LoadCurrent
 * opens.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Json.h"
#include "records/Levels.h"
#include "records/Progress.h"
#include "support/LevelFixture.h"

namespace {

// Names each scene after its own index, so a lookup shows at once which entry it hit. The fields
// are filled directly and do not pass through FromJson, so neither the range of skip nor the
// existence of the scenes is checked here.
game::Levels ListOf(int n, int skip) {
    game::Levels levels;
    for (int i = 0; i < n; ++i) levels.Scenes.push_back("Level" + std::to_string(i));
    levels.SkipLevels = skip;
    return levels;
}

struct WrapCase {
    int n, skip, stored, scene;
};

TEST(LevelsTest, StoredLevelPicksSceneWithTheWrapAround) {
    // Numbers below n are their own index. From n on, the expected values fit stored % n + skip,
    // wrapped once more if still past the end: with n 10 and skip 2, 17 gives 7 + 2 = 9, while 19
    // gives 9 + 2 = 11, then 11 - 10 + 2 = 3. A plain cycle over the last eight scenes would
    // differ, giving 4 for 20 where 2 is expected. A negative number gives scene 0.
    const WrapCase cases[] = {
        {10, 2, 0, 0},  {10, 2, 9, 9},  {10, 2, 10, 2}, {10, 2, 17, 9}, {10, 2, 18, 2},
        {10, 2, 19, 3}, {10, 2, 20, 2}, {10, 2, 30, 2}, {10, 0, 10, 0}, {10, 0, 23, 3},
        {3, 2, 2, 2},   {3, 2, 3, 2},   {3, 2, 7, 2},   {1, 0, 5, 0},   {10, 2, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListOf(c.n, c.skip).SceneIndexFor(c.stored), c.scene)
            << "n=" << c.n << " s=" << c.skip << " stored=" << c.stored;
}

TEST(LevelsTest, SceneOutsideTheListIsASceneError) {
    const game::Levels levels = ListOf(3, 1);
    EXPECT_EQ(levels[2], "Level2");
    // With three scenes 2 is the last valid index, so 3 is the nearest miss above and -1 the
    // nearest below.
    for (int index : {-1, 3, 1000}) EXPECT_THROW(levels[index], engine::SceneError) << index;
}

TEST(LevelsTest, BadListIsReportedWhenItLoads) {
    struct Case {
        const char* json;
        // A std::string, since one message is put together at run time from the data directory.
        std::string message;
    };
    // SkipLevels may be at most one less than the number of scenes, so two scenes allow 0 to 1.
    // The two huge values must be refused before any narrowing: 18446744073709551615 cut to 32
    // bits would be -1. The Level09 case needs that scene file to be absent from the data
    // directory; adding one would make the list load.
    const Case cases[] = {
        {R"({"Scenes": [], "SkipLevels": 0})",
         "levels.json: /Scenes: expected a list of at least one scene name"},
        {R"({"SkipLevels": 0})", "levels.json: /Scenes: expected a value, but it is missing"},
        {R"({"Scenes": ["a", "b"], "SkipLevels": 2})",
         "levels.json: /SkipLevels: expected a whole number from 0 to 1"},
        {R"({"Scenes": ["a", "b"], "SkipLevels": -1})",
         "levels.json: /SkipLevels: expected a whole number from 0 to 1"},
        {R"({"Scenes": ["a", "../b"]})", "levels.json: /Scenes/1: expected a plain scene name"},
        {R"({"Scenes": ["a", 3]})", "levels.json: /Scenes/1: expected a string"},
        {R"({"Scenes": ["Level01"], "SkipLevel": 0})",
         R"(levels.json: /SkipLevel: expected a key of a level list (Scenes, SkipLevels), got "SkipLevel")"},
        {R"({"Scenes": ["Level01", "Level02"], "SkipLevels": 18446744073709551615})",
         "levels.json: /SkipLevels: expected an integer within 32 bits, got 18446744073709551615"},
        {R"({"Scenes": ["Level01", "Level02"], "SkipLevels": 1e300})",
         "levels.json: /SkipLevels: expected an integer within 32 bits, got 1e+300"},
        {R"({"Scenes": ["Level01", "Level09"], "SkipLevels": 1})",
         "levels.json: /Scenes/1: expected the name of a scene file (" + engine::DataDirectory() +
             "/scenes/Level09.json), got \"Level09\""},
    };
    for (const auto& c : cases) {
        try {
            auto doc = engine::JsonDocument::Parse(c.json, "levels.json");
            game::Levels::FromJson(doc.Root());
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::DataError& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test: a
            // message may go on with details the table leaves out.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(LevelsTest, FreshSettingsHaveTheDesignDefaults) {
    game::StaticData d;
    EXPECT_FALSE(d.RecordingMode);
    EXPECT_EQ(d.Levels, nullptr);
    EXPECT_TRUE(d.UI.empty());
    EXPECT_TRUE(d.FlyToStartPointCurve.Empty());
    EXPECT_EQ(d.EnemyDeadMaterial, nullptr);
    const std::pair<float, float> floats[] = {
        {d.CurveValueToAttack, 0.6f},
        {d.FlyToAttackPointSpeed, 2},
        {d.FlySideSpeed, 10},
        {d.PuppetPinHitWeight, 0.4f},
        {d.PreAttackWaitTime, 0.2f},
        {d.EnemyDelayForAttack, 3},
        {d.DotAttack, 0.8f},
        {d.Dot2Attack, 0.25f},
        {d.PuppetHitForce, 500},
        {d.ReloadTime, 3},
        {d.AnimationSmoothSpeed, 0.4f},
        {d.Stress, 100},
        {d.AttackWaitComboTime, 1.8f},
        {d.AttackFXScaleStep, 0.15f},
        {d.Force, 0},
    };
    for (auto [value, expected] : floats) EXPECT_FLOAT_EQ(value, expected);
    EXPECT_EQ(d.MaximumTranslationShake, engine::Vec3(0.75f));
}

TEST(LevelsTest, SettingsFileNamesItsMistakes) {
    // The numbers fail at two stages. 1e400 does not fit a double and stops the parser, so its
    // message has no path to a setting; 1e39 fits a double but not a float, whose limit is about
    // 3.4e38, and is refused under the path of its key. A setting with a limit reports that limit
    // even when the value is too large, as Damage does with 1e39.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Damage": "ten"})", "settings.json: /Damage: expected a number, got \"ten\""},
        {R"({"Damge": 1})", "settings.json: /Damge: expected a known setting"},
        {R"({"CurveValueToAttack": 2})", "settings.json: /CurveValueToAttack: expected a number from 0 to 1"},
        {R"({"UI": "../ui"})", "settings.json: /UI: expected the plain name of a prefab"},
        {R"({"AttackTargetOffset": [1, 2]})", "settings.json: /AttackTargetOffset: expected [x, y, z]"},
        // Values that would break play.
        {R"({"ReloadTime": -1})", "settings.json: /ReloadTime: expected a number of at least 0, got -1"},
        {R"({"FlyToAttackPointSpeed": 0})",
         "settings.json: /FlyToAttackPointSpeed: expected a number above 0"},
        {R"({"FlyToNextStartPointSpeed": -2})",
         "settings.json: /FlyToNextStartPointSpeed: expected a number above 0"},
        {R"({"Damage": 0})", "settings.json: /Damage: expected a number above 0"},
        {R"({"DotAttack": 1.5})", "settings.json: /DotAttack: expected a number from -1 to 1"},
        {R"({"PuppetPinHitWeight": -0.1})",
         "settings.json: /PuppetPinHitWeight: expected a number from 0 to 1"},
        {R"({"ShakeDelay": -0.5})", "settings.json: /ShakeDelay: expected a number of at least 0"},
        {R"({"FlySideSpeedDown": 1e39})",
         "settings.json: /FlySideSpeedDown: expected a number of at least 0"},
        {R"({"Damage": 1e400})", "settings.json: expected a number within the range of a double, got 1e400"},
        {R"({"Stress": 186e441})",
         "settings.json: expected a number within the range of a double, got 186e441"},
        {R"({"ReloadTime": 8888888888e88888888888})",
         "settings.json: expected a number within the range of a double, got 8888888888e88888888888"},
        {R"({"Damage": 1e39})", "settings.json: /Damage: expected a number above 0, got 1e+39"},
        {R"({"AttackTargetOffset": [0, -1e300, 0]})",
         "settings.json: /AttackTargetOffset/1: expected a number within the range of a float, got -1e+300"},
    };
    for (auto [json, message] : cases) {
        try {
            auto doc = engine::JsonDocument::Parse(json, "settings.json");
            game::StaticData::FromJson(doc.Root());
            ADD_FAILURE() << "no error for " << json;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

// Counterpart of the refusals above: ranges include both their ends, and so does a limit of at
// least 0, while a speed that must be above 0 may be as small as 0.001.
TEST(LevelsTest, SettingsOnTheEdgesOfTheirLimitsLoad) {
    auto doc = engine::JsonDocument::Parse(
        R"({"ReloadTime": 0, "DotAttack": -1, "Dot2Attack": 1, "CurveValueToAttack": 1, "PuppetPinHitWeight": 0,
            "FlyToStartPointSpeed": 0.001})",
        "settings.json");
    game::StaticData d = game::StaticData::FromJson(doc.Root());
    EXPECT_EQ(d.ReloadTime, 0.0f);
    EXPECT_EQ(d.DotAttack, -1.0f);
    EXPECT_EQ(d.Dot2Attack, 1.0f);
    EXPECT_EQ(d.CurveValueToAttack, 1.0f);
    EXPECT_EQ(d.FlyToStartPointSpeed, 0.001f);
    EXPECT_EQ(d.FlyToAttackPointSpeed, 2.0f);  // left out: the default
}

// Loading the current level from the stored progress, with the fixture's registry and prefs.
TEST(LevelsTest, LoadCurrentPlaysTheStoredLevelAndANegativeOneStoresNothing) {
    fixture::GameWorld w;
    for (int i = 0; i < 3; ++i)
        w.AddLevel(fixture::LevelBuilder().Enemy({game::PointType::Head}), "Level" + std::to_string(i));
    // With three scenes and one skipped, stored 3 wraps to 3 % 3 + 1 = 1 and stored 4 to 4 % 3 + 1
    // = 2.
    w.settings->Levels->SkipLevels = 1;

    const std::pair<int, const char*> cases[] = {
        {0, "Level0"}, {2, "Level2"}, {3, "Level1"}, {4, "Level2"}, {-5, "Level0"}};
    for (auto [stored, scene] : cases) {
        game::Progress::SetCurrentLevel(stored);
        game::Levels::LoadCurrent();
        w.Frame();
        EXPECT_EQ(w.app().Scenes().ActiveScene().Name(), scene) << "stored " << stored;
        // Loading must leave the stored number as it was: 4 stays 4 though scene 2 plays, and -5
        // is not corrected to 0.
        EXPECT_EQ(game::Progress::CurrentLevel(), stored);
    }
}

// A list built in code with no scenes has no level to load; no scene index can be worked out.
TEST(LevelsTest, LoadCurrentWithAnEmptyListIsASceneError) {
    fixture::GameWorld w;
    w.settings->Levels->Scenes.clear();
    EXPECT_THROW(game::Levels::LoadCurrent(), engine::SceneError);
}

}  // namespace
