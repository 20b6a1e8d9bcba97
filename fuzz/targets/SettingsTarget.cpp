#include <climits>
#include <string>

#include "FuzzTargets.h"
#include "Sandbox.h"
#include "engine/data/Json.h"
#include "records/Levels.h"
#include "records/StaticData.h"

namespace fuzz {

namespace {

std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Every stored level, however large or negative, plays a scene of the list.
void PlaceEveryLevel(const game::Levels& levels) {
    const int n = static_cast<int>(levels.Scenes.size());
    for (int level : {INT_MIN, -1, 0, 1, n - 1, n, n + levels.SkipLevels, 2 * n + 1, INT_MAX - 1, INT_MAX}) {
        int index = levels.SceneIndexFor(level);
        Expect(index >= 0 && index < n, "stored level " + std::to_string(level) + " plays scene " +
                                            std::to_string(index) + " of " + std::to_string(n));
    }
}

}  // namespace

int Settings(const uint8_t* data, size_t size) {
    // Named as the shipped file, so that a level list it names is read beside it.
    const std::string file = (Sandbox::Get().DataFolder() / "settings.json").string();
    InFreshApp([&] {
        auto document = engine::JsonDocument::Parse(Text(data, size), file);
        auto settings = game::StaticData::FromJson(document.Root());
        if (settings.Levels) PlaceEveryLevel(*settings.Levels);
    });
    return InFreshApp([&] {
        auto document = engine::JsonDocument::Parse(Text(data, size), "levels.json");
        PlaceEveryLevel(game::Levels::FromJson(document.Root()));
    });
}

}  // namespace fuzz
