/*
 * These tests write small scenes into a temporary data directory, load them through the running
 * app and compare the exact text of the DataError, or its absence. A further test destroys the UI
 * in one level and expects a working one in the next. The last reads the shipped JSON directly,
 * without the app, and matches prefab files against the names used in scenes and settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Json.h"
#include "game/DataLevelsFixture.h"
#include "records/RuntimeData.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/TempDataDirectory.h"

// The shipped data refused where it breaks what the game counts on, and the level-to-level remaking of
// what a level destroyed.

namespace {

using fixture::DataLevelsTest;

// The shipped prefabs with one reference taken away by a scene's overrides: what the fighter, an enemy
// and a point cannot do without stops the load and names the prefab's behaviour; the rest may be empty.
TEST_F(DataLevelsTest, AMissingRequiredReferenceStopsTheLoadAndOptionalOnesMayBeEmpty) {
    // Taken before the temporary directory is set up, as the scenes loaded below come from there
    // and the links need the shipped location.
    const std::string shipped = engine::DataDirectory();
    fixture::TempDataDirectory data{"required", {"scenes"}};
    // Only the scenes are written by the test; the prefabs and what they refer to are the shipped
    // ones.
    data.Link(shipped, {"prefabs", "animations", "materials"});
    struct Case {
        const char* prefab;
        const char* overrides;
        const char* message;  // after "<prefab file>: "; empty: the scene loads
    } cases[] = {
        {"Brute", R"({"": {"EnemyActor": {"Animator": null}}})",
         "/behaviours/0/Animator: expected a required reference, but none is set"},
        {"Brute", R"({"": {"EnemyActor": {"Points": []}}})",
         "/behaviours/0/Points: expected a required reference, but the list is empty"},
        {"Brute", R"({"": {"EnemyActor": {"PreAttackFX": null}}})",
         "/behaviours/0/PreAttackFX: expected a required reference, but none is set"},
        {"Brute", R"({"": {"EnemyActor": {"Renderers": [null, "./Model/Torso"]}}})", ""},
        {"Brute", R"({"Skeleton/ShinL/Foot": {"Point": {"CutPart": null}}})",
         "/children/4/children/9/children/0/behaviours/0/CutPart: expected a required reference, but none is "
         "set"},
        {"Brute", R"({"Skeleton/Head/Head": {"Point": {"View": null}}})",
         "/children/4/children/3/children/3/behaviours/0/View: expected a required reference, but none is "
         "set"},
        {"Brute",
         R"({"Skeleton/ShinL/Foot": {"Point": {"render": null, "Root": null, "LockView": null, "DistortionObject": null}}})",
         ""},
        {"Fighter", R"({"": {"Player": {"AimPoint": null}}})",
         "/behaviours/0/AimPoint: expected a required reference, but none is set"},
        {"Fighter", R"({"": {"Player": {"Ragdoll": null}}})",
         "/behaviours/0/Ragdoll: expected a required reference, but none is set"},
        {"Fighter", R"({"": {"Player": {"DeadFX": []}}})", ""},
        {"Fighter", R"({"": {"Player": {"Rigidbody": null}}})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrides);
        // Puts together a scene with a single node, such as {"nodes": [{"prefab": "Brute",
        // "overrides": {...}}]}. Each case overwrites the same file.
        data.Write("scenes/Bad.json", std::string(R"({"nodes": [{"prefab": ")") + c.prefab +
                                          R"(", "overrides": )" + c.overrides + "}]}");
        // Stays in place when the load succeeds, so a missing error shows up as readable text in
        // the comparison.
        std::string message = "(no DataError)";
        try {
            app->Scenes().LoadNow("Bad");
        } catch (const engine::DataError& e) {
            message = e.what();
        }
        // A missing reference is reported against the prefab's file, with the path of the
        // behaviour there, although the override that removed it stands in the scene.
        if (c.message[0] == '\0')
            EXPECT_EQ(message, "(no DataError)");
        else
            EXPECT_EQ(message, data.FileOf(std::string("prefabs/") + c.prefab + ".json") + ": " + c.message);
    }
}

TEST_F(DataLevelsTest, APointsFullHealthMustBeAboveZero) {
    // The health bar's fill and the point's tint divide by it.
    const std::string shipped = engine::DataDirectory();
    fixture::TempDataDirectory data{"max-health", {"scenes"}};
    data.Link(shipped, {"prefabs", "animations", "materials"});
    // The last value shows that the limit is 0 itself and not 1: a fraction above it loads.
    struct Case {
        const char* value;
        bool refused;
    } cases[] = {{"0", true}, {"-2", true}, {"0.5", false}};
    const std::string scene = data.FileOf("scenes/Bad.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        data.Write("scenes/Bad.json", std::string(R"({"nodes": [{"prefab": "Sentinel", "overrides": )") +
                                          R"({"Skeleton/ShinL/FootL": {"Point": {"MaxHealth": )" + c.value +
                                          "}}}}]}");
        std::string message = "(no DataError)";
        try {
            app->Scenes().LoadNow("Bad");
        } catch (const engine::DataError& e) {
            message = e.what();
        }
        // Unlike a missing reference, a bad number is reported at the override in the scene. The
        // key "Skeleton/ShinL/FootL" is one step of that path, so its slashes are written ~1, as
        // JSON Pointer requires.
        if (c.refused)
            EXPECT_EQ(message, scene +
                                   ": /nodes/0/overrides/Skeleton~1ShinL~1FootL/Point/MaxHealth: expected a "
                                   "number above 0, got " +
                                   c.value);
        else
            EXPECT_EQ(message, "(no DataError)");
    }
}

TEST_F(DataLevelsTest, DestroyedUiIsMadeAgainFromItsPrefabAtTheNextLevel) {
    app->Scenes().LoadNow("Level01");
    Frames(1);
    game::UI* first = engine::Registry::Get<game::UI>();
    ASSERT_NE(first, nullptr);
    // The pointer first must not be used after this call; the check that follows asks the registry
    // instead.
    engine::Node::Destroy(first->node());
    Frames(1);
    EXPECT_EQ(engine::Registry::Get<game::UI>(), nullptr);
    app->Scenes().LoadScene("Level02");
    Frames(2);
    // Only its presence is checked, not that it differs from first, since a new object may reuse a
    // destroyed one's address.
    game::UI* second = engine::Registry::Get<game::UI>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LevelDriver()->RuntimeData->GameState, game::GameState::Before);
    EXPECT_TRUE(second->MenuScreen->node().ActiveSelf());
}

// A prefab no scene or setting names is never loaded, so no check ever reads it: each one shipped is
// named by the data that uses it.
TEST(ShippedPrefabs, EachIsNamedByTheScenesOrSettingsThatLoadIt) {
    namespace fs = std::filesystem;
    const fs::path data = engine::DataDirectory();
    // Takes in every string value, whatever field it stands in, so a prefab counts as named as
    // soon as any string equals its file name without the extension.
    std::set<std::string> named;
    // A std::function because the lambda calls itself by name, which a variable declared with auto
    // could not do here.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_string()) named.insert(j.get<std::string>());
        // Iterating over a plain value in this library yields the value itself once, which would
        // recurse without end, so anything but an object or array is replaced by an empty array.
        // For objects the loop visits values, not keys.
        for (const auto& item : j.is_structured() ? j : nlohmann::json::array()) collect(item);
    };
    std::vector<fs::path> users{data / "settings.json"};
    for (const auto& entry : fs::directory_iterator(data / "scenes")) users.push_back(entry.path());
    for (const fs::path& user : users) collect(nlohmann::json::parse(std::ifstream(user)));
    // Prefabs are not among the files searched, so one that is named only inside another prefab
    // fails here.
    for (const auto& entry : fs::directory_iterator(data / "prefabs"))
        EXPECT_TRUE(named.count(entry.path().stem().string())) << entry.path() << " is loaded by nothing";
}

}  // namespace
