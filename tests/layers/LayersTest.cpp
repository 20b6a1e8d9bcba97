#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

// The house's layers, read from the includes of every file under src/: a folder includes only the
// folders below it, and a gameplay subsystem includes none of the others. The build holds the same
// rule through the folders each library sees; this test names every offending line at once.

namespace {

namespace fs = std::filesystem;

using Folders = std::set<std::string>;

const Folders kModel = {"ecs", "engine", "records", "actors", "screens"};

Folders With(Folders folders, const Folders& more) {
    folders.insert(more.begin(), more.end());
    return folders;
}

// What each top folder of src/ may include. A new folder must be placed here.
std::map<std::string, Folders> MayInclude() {
    const Folders subsystems = {"player", "attack", "enemies", "bridge", "scenery"};
    std::map<std::string, Folders> rules = {
        {"ecs", {"ecs"}},
        {"engine", {"ecs", "engine"}},
        {"platform", {"ecs", "engine", "platform"}},
        {"game", With(With(kModel, subsystems), {"game"})},
        {"app", With(With(kModel, subsystems), {"game", "platform", "app"})},
    };
    for (const char* model : {"records", "actors", "screens"}) rules[model] = kModel;
    for (const std::string& subsystem : subsystems) rules[subsystem] = With(kModel, {subsystem});
    return rules;
}

// The library headers only some folders may include: the platform, the physics, the maths.
struct Library {
    std::regex header;
    Folders allowed;  // path prefixes under src/
};

const std::vector<Library>& Libraries() {
    static const std::vector<Library> libraries = {
        {std::regex(R"(^(SDL2?/|SDL\.h|epoxy/|GL/|GLES))"), {"platform/", "app/"}},
        {std::regex(R"(^(bt\w*\.h|LinearMath/|BulletDynamics/|BulletCollision/|bullet/))"),
         {"engine/physics/"}},
        // Gameplay and the model use the engine's vector and rotation types, not the maths library's.
        {std::regex(R"(^glm/)"), {"engine/", "platform/", "app/"}},
    };
    return libraries;
}

struct Include {
    std::string file;  // under src/
    int line;
    std::string path;
    bool system;
};

std::vector<Include> IncludesOf(const fs::path& src, const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (std::regex_search(line, m, include))
            found.push_back({fs::relative(file, src).generic_string(), number, m[2], m[1] == "<"});
    }
    return found;
}

std::string TopFolder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Every include of `src` that breaks the layers, as "file:line: includes path (why)".
std::vector<std::string> Breaches(const fs::path& src) {
    const std::map<std::string, Folders> rules = MayInclude();
    std::vector<std::string> breaches;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        for (const Include& include : IncludesOf(src, entry.path())) {
            const std::string where =
                include.file + ":" + std::to_string(include.line) + ": includes " + include.path;
            const std::string from = TopFolder(include.file);
            if (include.system) {
                for (const Library& library : Libraries()) {
                    if (!std::regex_search(include.path, library.header)) continue;
                    bool allowed = false;
                    for (const std::string& prefix : library.allowed)
                        allowed |= include.file.starts_with(prefix);
                    if (!allowed)
                        breaches.push_back(where + " (a library header " + from + "/ may not include)");
                }
                continue;
            }
            const auto rule = rules.find(from);
            if (rule == rules.end()) {
                breaches.push_back(where + " (src/" + from + "/ stands in no layer)");
                continue;
            }
            const std::string to = TopFolder(include.path);
            // A path without a folder is the file's neighbour; one outside src/ is no concern here.
            if (to.empty() || !fs::exists(src / to)) continue;
            if (!rule->second.contains(to))
                breaches.push_back(where + " (" + from + "/ may not include " + to + "/)");
        }
    }
    std::sort(breaches.begin(), breaches.end());
    return breaches;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(LayersTest, NoFolderOfTheGameIncludesUpwardsOrSideways) {
    const std::vector<std::string> breaches = Breaches(SKYBLADE_SOURCE_DIR "/src");
    EXPECT_TRUE(breaches.empty()) << Lines(breaches);
}

// The check itself, on a small tree with one breach of each kind beside lines that are fine.
TEST(LayersTest, EachKindOfBreachIsNamedWithItsFileAndLine) {
    const fs::path root = fs::temp_directory_path() / ("skyblade-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    struct File {
        std::string path, text;
    } files[] = {
        {"ecs/World.h", "#include <vector>\n#include \"ecs/Entity.h\"\n"},
        {"ecs/Entity.h", ""},
        {"engine/core/Node.h", "#include \"ecs/World.h\"\n#include \"records/Helpers.h\"\n"},
        {"engine/physics/Physics.cpp", "#include <btBulletDynamicsCommon.h>\n"},
        {"records/Helpers.h", "#include \"engine/core/Node.h\"\n#include \"actors/Player.h\"\n"},
        {"actors/Player.h", ""},
        {"player/Flight.cpp",
         "#include \"actors/Player.h\"\n#include \"enemies/Hit.h\"\n#include <SDL2/SDL.h>\n"},
        {"player/Steer.cpp", "#include <vector>\n#include <glm/glm.hpp>\n"},
        {"enemies/Hit.h", "#include \"Local.h\"\n"},
        {"game/Game.cpp", "#include \"player/Flight.h\"\n#include \"platform/Window.h\"\n"},
        {"platform/Window.h", "#include <SDL2/SDL.h>\n"},
        {"tools/Tool.cpp", "#include \"ecs/World.h\"\n"},
    };
    for (const File& file : files) {
        fs::create_directories((root / file.path).parent_path());
        std::ofstream(root / file.path) << file.text;
    }
    EXPECT_EQ(Breaches(root),
              (std::vector<std::string>{
                  "engine/core/Node.h:2: includes records/Helpers.h (engine/ may not include records/)",
                  "game/Game.cpp:2: includes platform/Window.h (game/ may not include platform/)",
                  "player/Flight.cpp:2: includes enemies/Hit.h (player/ may not include enemies/)",
                  "player/Flight.cpp:3: includes SDL2/SDL.h (a library header player/ may not include)",
                  "player/Steer.cpp:2: includes glm/glm.hpp (a library header player/ may not include)",
                  "tools/Tool.cpp:1: includes ecs/World.h (src/tools/ stands in no layer)",
              }));
    fs::remove_all(root);
}

}  // namespace
