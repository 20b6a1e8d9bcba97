/*
 * Reads and checks the level list, then turns a level number into a scene to load. Load parses the
 * file and passes its root to FromJson, which fails on a bad entry, so a returned list has at
 * least one scene and a skip count below its size. LoadCurrent combines the played level from
 * Progress with the list held by the registered StaticData.
 */
#include "records/Levels.h"

#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Registry.h"
#include "engine/data/SceneFiles.h"
#include "records/Progress.h"
#include "records/StaticData.h"

namespace game {

Levels Levels::FromJson(const engine::JsonView& json) {
    if (!json.IsObject()) json.Fail("a level list {\"Scenes\": [...], \"SkipLevels\": n}");
    json.ExpectKeys({"Scenes", "SkipLevels"}, "a level list");
    Levels levels;
    engine::JsonView scenes = json["Scenes"];
    if (!scenes.IsArray() || scenes.Size() == 0) scenes.Fail("a list of at least one scene name");
    for (const engine::JsonView& scene : scenes.Items()) {
        std::string name = scene.String();
        if (!engine::SceneManager::IsPlainName(name)) scene.Fail("a plain scene name");
        levels.Scenes.push_back(std::move(name));
    }
    levels.SkipLevels = json.Int("SkipLevels", 0);
    if (levels.SkipLevels < 0 || levels.SkipLevels >= static_cast<int>(levels.Scenes.size()))
        json["SkipLevels"].Fail("a whole number from 0 to " + std::to_string(levels.Scenes.size() - 1));
    // Checked now, not when a win reaches the level.
    for (const engine::JsonView& scene : scenes.Items()) {
        std::string path = engine::SceneFiles::Path(scene.String());
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            scene.Fail("the name of a scene file (" + path + ")");
    }
    return levels;
}

Levels Levels::Load(const std::string& path) {
    return FromJson(engine::JsonDocument::Load(path).Root());
}

int Levels::SceneIndexFor(int level) const {
    const int n = static_cast<int>(Scenes.size());
    const int s = SkipLevels;
    if (level < 0) return 0;
    // Past the end, levels cycle through the scenes after the first s. With n = 5 and s = 2,
    // levels 5 to 9 give 2, 3, 4, 2, 3: level 8 is 8 % 5 = 3, 3 % 3 = 0, plus 2. An s equal to n
    // would divide by zero, which FromJson rules out.
    if (level >= n) return ((level % n) % (n - s)) + s;
    return level;
}

void Levels::LoadCurrent() {
    int level = Progress::PlayedLevel();
    auto* settings = engine::Registry::Get<StaticData>();
    if (!settings || !settings->Levels || settings->Levels->Scenes.empty())
        throw engine::SceneError("the settings record has no level list");
    const Levels& levels = *settings->Levels;
    engine::App::Current().Scenes().LoadScene(levels[levels.SceneIndexFor(level)]);
}

// Reloads by name without consulting the played level.
void Levels::RestartLevel() {
    auto& scenes = engine::App::Current().Scenes();
    scenes.LoadScene(scenes.ActiveScene().Name());
}

}  // namespace game
