/*
 * Takes the level guide's worked example through a real headless run, once as written and once for
 * each mistake the guide warns of. GuideLevel parses a new copy for each case, the case's edit
 * changes it through NodeNamed, and the result is written into a data folder made for that case
 * alone. RunHeadless then has to give the expected exit status and the expected words.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Headless.h"
#include "engine/data/DataDirectory.h"
#include "support/TempDataDirectory.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// The worked example of docs/LEVELS.md, as the guide tells a designer to try it: a data folder of its
// own with the shipped settings, prefabs, animations and materials, the example as its only level,
// played headless by the bot.
json GuideLevel() {
    std::ifstream in(SKYBLADE_GUIDE_LEVEL);
    return json::parse(in);
}

// The reference returned points into `level`, so an assignment through it edits the document that
// is later written out. A name that matches nothing throws, which fails the test instead of
// leaving a case unedited.
json& NodeNamed(json& level, const std::string& name) {
    for (json& node : level["nodes"])
        if (node["name"] == name) return node;
    throw std::runtime_error("the guide's level has no node " + name);
}

struct GuideCase {
    const char* name;
    std::function<void(json&)> edit;
    int status;
    const char* said;  // in the output (a win) or in the error (a fault)
};

TEST(GuideLevelTest, TheExampleIsWonAsWrittenAndEachFaultTheGuideShowsIsNamed) {
    const GuideCase cases[] = {
        {"as the guide writes it", [](json&) {}, 0, "level 1 (Training): won"},
        {"the enemy lifted off the ground",
         [](json& l) {
             NodeNamed(l, "Enemy1")["position"] = {0, 2, 17};
         },
         2, "scenes/Training.json: Enemy1: position: expected an enemy standing at height 0"},
        {"the orbit's limits the wrong way round",
         [](json& l) {
             // The lower limit of 16 now stands above the upper one of 1.5, and the message
             // expected below names MinY.
             json& scene = NodeNamed(l, "Game")["behaviours"][0]["SceneData"];
             scene["MinY"] = 16;
             scene["MaxY"] = 1.5;
         },
         2, "Game: SceneData.MinY: expected a lower orbit limit below SceneData.MaxY"},
        {"a reference to a node the level does not have",
         [](json& l) { NodeNamed(l, "Game")["behaviours"][0]["SceneData"]["Player"] = "Fighter"; }, 2,
         "/SceneData/Player: expected the path of a node in this scene, got \"Fighter\""},
    };
    const std::filesystem::path shipped = engine::DataDirectory();
    for (const GuideCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDataDirectory data("guide", {"scenes"});
        // The boot scene is linked by itself, not the scenes folder as a whole, because the edited
        // Training.json has to be written beside it.
        data.Link(shipped, {"settings.json", "prefabs", "animations", "materials", "scenes/Boot.json"});
        data.Write("levels.json", R"({"Scenes": ["Training"], "SkipLevels": 0})");
        json level = GuideLevel();
        c.edit(level);
        data.Write("scenes/Training.json", level.dump(2));
        fixture::TempFolder save("guide-save");

        std::ostringstream out, err;
        const int status = app::RunHeadless(
            {"--data", data.Path().string(), "--save", save.Path(), "--levels", "1"}, out, err);
        EXPECT_EQ(status, c.status) << out.str() << err.str();
        // A win is reported on `out` and a fault on `err`, so the status expected picks the stream
        // to search.
        EXPECT_NE((c.status == 0 ? out : err).str().find(c.said), std::string::npos)
            << out.str() << err.str();
    }
}

}  // namespace
