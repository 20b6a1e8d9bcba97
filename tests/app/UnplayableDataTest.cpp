/*
 * Runs the headless game on deliberately broken copies of its data and checks that it refuses each
 * one before a level is played. Each table case gets a fresh directory of links to the shipped
 * data, replaces one file in it with an edited copy, and returns the file and the message text it
 * expects. The two finders locate the node or behaviour to edit and build its JSON pointer from
 * the indices they found, so expected messages follow the shipped scene's layout. The loop at the
 * end then compares exit status, error text and output.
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

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The shipped data seen through links, with the files a case edits written as copies of their own.
struct EditedData {
    const fs::path shipped = engine::DataDirectory();
    fixture::TempDataDirectory data{"unplayable", {"scenes", "prefabs"}};

    EditedData() {
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string name = entry.path().filename();
            // These two directories are linked file by file, so that Write can swap a single entry
            // for a copy. Any other entry is linked whole, so a case that edits a file inside
            // another subdirectory needs that directory's name both here and in the list given to
            // the data member.
            if (name == "scenes" || name == "prefabs") {
                for (const auto& file : fs::directory_iterator(entry.path()))
                    data.Link(shipped, {(name + "/" + file.path().filename().string()).c_str()});
            } else {
                data.Link(shipped, {name.c_str()});
            }
        }
    }
    // Reads the shipped file, not the copy: a second Read in the same case does not see what an
    // earlier Write changed.
    Json Read(const std::string& relative) const { return Json::parse(std::ifstream(shipped / relative)); }
    // Never through the link: that would write into the shipped file.
    void Write(const std::string& relative, const std::string& text) const {
        // Removing the name takes away only the link and leaves its target alone.
        fs::remove(data.Path() / relative);
        data.Write(relative, text);
    }
};

// The JSON pointer of the first node in a scene's roots that `match` picks, and the node.
std::pair<std::string, Json*> FindNode(Json& scene, const std::function<bool(const Json&)>& match) {
    // Only the roots are searched, not their children. The returned pointer aims into this array,
    // so it holds only while the scene lives and the array is not resized.
    Json& nodes = scene["nodes"];
    for (size_t i = 0; i < nodes.size(); ++i)
        if (match(nodes[i])) return {"/nodes/" + std::to_string(i), &nodes[i]};
    ADD_FAILURE() << "no such node in the scene";
    return {"", nullptr};
}

// The pointer and the behaviour of the first behaviour of `type` in the scene's roots.
std::pair<std::string, Json*> FindBehaviour(Json& scene, const std::string& type) {
    auto has = [&](const Json& node) {
        // The empty default lets nodes without behaviours be passed over.
        for (const Json& b : node.value("behaviours", Json::array()))
            if (b["type"] == type) return true;
        return false;
    };
    auto [pointer, node] = FindNode(scene, has);
    Json& behaviours = (*node)["behaviours"];
    // The node is known to match by now; this second pass finds the index for the pointer, such as
    // /nodes/3/behaviours/1 for the second behaviour of the fourth root.
    for (size_t i = 0; i < behaviours.size(); ++i)
        if (behaviours[i]["type"] == type)
            return {pointer + "/behaviours/" + std::to_string(i), &behaviours[i]};
    return {"", nullptr};
}

bool IsEnemy(const Json& node) {
    return node.value("prefab", "") == "Brute" || node.value("prefab", "") == "Sentinel";
}

// Data that loads but could never be played, or would silently mean something else, stops the run
// before anything plays, with the file, the JSON pointer and what was expected.
TEST(UnplayableDataTest, StopsTheRunNamingTheFileAndWhereInIt) {
    struct Case {
        const char* fault;
        // Edits the data; returns the file and what follows it in the message.
        std::function<std::pair<std::string, std::string>(const EditedData&)> edit;
    } cases[] = {
        {"an empty level scene",
         [](const EditedData& d) {
             d.Write("scenes/Level01.json", R"({"nodes": []})");
             return std::pair{"scenes/Level01.json", ": /nodes: expected at least one node"};
         }},
        {"a level without enemies",
         [](const EditedData& d) {
             Json scene = d.Read("scenes/Level01.json");
             auto [pointer, game] = FindBehaviour(scene, "Game");
             (*game)["SceneData"]["Enemies"] = Json::array();
             d.Write("scenes/Level01.json", scene.dump());
             return std::pair{std::string("scenes/Level01.json"),
                              ": " + pointer + "/SceneData/Enemies: expected at least one enemy, got none"};
         }},
        {"an enemy scaled to 0",
         [](const EditedData& d) {
             Json scene = d.Read("scenes/Level01.json");
             auto [pointer, enemy] = FindNode(scene, IsEnemy);
             (*enemy)["scale"] = {0, 0, 0};
             d.Write("scenes/Level01.json", scene.dump());
             return std::pair{std::string("scenes/Level01.json"),
                              ": " + pointer + "/scale: expected a scale without a zero side, got [0,0,0]"};
         }},
        {"a key twice in one object",
         [](const EditedData& d) {
             std::ifstream in(d.shipped / "settings.json");
             std::string text(std::istreambuf_iterator<char>(in), {});
             // Edited as text because a parsed object keeps one value per key and could not hold
             // the duplicate. The new key goes right after the first brace, so the file's own
             // ReloadTime becomes the second one.
             text.insert(text.find('{') + 1, "\"ReloadTime\": 40,");
             d.Write("settings.json", text);
             return std::pair{
                 "settings.json",
                 ": /ReloadTime: expected each key once in its object, got \"ReloadTime\" twice"};
         }},
        {"a zero sun direction",
         [](const EditedData& d) {
             Json scene = d.Read("scenes/Level01.json");
             auto [pointer, environment] = FindBehaviour(scene, "Environment");
             (*environment)["sunDirection"] = {0, 0, 0};
             d.Write("scenes/Level01.json", scene.dump());
             // The array is spelled with spaces here and without them in the scale message; the
             // comparison is exact, so each must stay as it is.
             return std::pair{
                 std::string("scenes/Level01.json"),
                 ": " + pointer + "/sunDirection: expected a direction of some length, got [0, 0, 0]"};
         }},
        {"a point listed twice among an enemy's points",
         [](const EditedData& d) {
             Json brute = d.Read("prefabs/Brute.json");
             Json& points = brute["behaviours"][0]["Points"];
             points.push_back(points[0]);
             d.Write("prefabs/Brute.json", brute.dump());
             // The copy was appended, so its index is the new size less one: with three points
             // before, the message says 0 and 3. Points are paths, of which only the last part is
             // named.
             return std::pair{std::string("prefabs/Brute.json"),
                              ": /behaviours/0/Points: expected each point once, got " +
                                  fs::path(points[0].get<std::string>()).filename().string() +
                                  " at 0 and again at " + std::to_string(points.size() - 1)};
         }},
        {"a level check: an enemy off the ground",
         [](const EditedData& d) {
             Json scene = d.Read("scenes/Level01.json");
             auto [pointer, enemy] = FindNode(scene, IsEnemy);
             (*enemy)["position"][1] = 2;
             d.Write("scenes/Level01.json", scene.dump());
             // Unlike the other cases, the place is given by the enemy's name rather than a JSON
             // pointer, and the height has two decimals.
             return std::pair{std::string("scenes/Level01.json"),
                              ": " + (*enemy)["name"].get<std::string>() +
                                  ": position: expected an enemy standing at height 0, got a height of 2.00"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Made anew for each case, so no edit carries over to the next.
        const EditedData edited;
        const auto [file, rest] = c.edit(edited);
        fixture::TempFolder save("unplayable-save");
        std::ostringstream out, err;
        const int status = app::RunHeadless(
            {"--data", edited.data.Path().string(), "--save", save.Path(), "--frames", "300"}, out, err);
        EXPECT_EQ(status, 2) << out.str();
        EXPECT_NE(err.str().find("bad data: " + edited.data.FileOf(file) + rest), std::string::npos)
            << err.str();
        // Status and message alone would also fit a run that stopped after it had begun to play.
        EXPECT_EQ(out.str().find("level 1 ("), std::string::npos) << "nothing was played";
    }
}

}  // namespace
