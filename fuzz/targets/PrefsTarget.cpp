#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTargets.h"
#include "Sandbox.h"
#include "engine/core/Prefs.h"
#include "engine/data/DataDirectory.h"
#include "records/Levels.h"
#include "records/Progress.h"

namespace fuzz {

int Prefs(const uint8_t* data, size_t size) {
    const std::string folder = Sandbox::Get().PrefsFolder().string();
    return InFreshApp([&] {
        {
            // A fresh folder each time: a damaged store from the last input would be kept aside here.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            std::ofstream out(folder + "/prefs.json", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        engine::Prefs::SetDirectory(folder);
        const int stored = game::Progress::CurrentLevel();
        // The level the store names is played and won; what the win stored reads back after a restart.
        const int played = game::Progress::PlayedLevel();
        Expect(played >= 0 && played <= game::Progress::kMaxLevel, "played level " + std::to_string(played));
        auto levels = game::Levels::Load(engine::DataDirectory() + "/levels.json");
        int index = levels.SceneIndexFor(played);
        Expect(index >= 0 && index < static_cast<int>(levels.Scenes.size()),
               "stored level " + std::to_string(played) + " plays scene " + std::to_string(index));
        game::Progress::RaiseAfterWin();
        engine::Prefs::SetDirectory(folder);
        // One more than the level played, never beyond the limit nor below what was stored.
        const int expected = std::max(stored, std::min(played + 1, game::Progress::kMaxLevel));
        Expect(game::Progress::CurrentLevel() == expected,
               "a win of level " + std::to_string(played) + " read back as " +
                   std::to_string(game::Progress::CurrentLevel()));
    });
}

}  // namespace fuzz
