#include "records/Progress.h"

#include <algorithm>

#include "engine/core/Prefs.h"

namespace game {

namespace {
constexpr const char* kKey = "CurrentLevel";
}

int Progress::CurrentLevel() {
    return engine::Prefs::GetInt(kKey, 0);
}

void Progress::SetCurrentLevel(int level) {
    engine::Prefs::SetInt(kKey, level);
    engine::Prefs::Save();
}

int Progress::PlayedLevel() {
    return std::clamp(CurrentLevel(), 0, kMaxLevel);
}

void Progress::RaiseAfterWin() {
    // A stored level above kMaxLevel plays as kMaxLevel; its win keeps it, never lowers it.
    SetCurrentLevel(std::max(CurrentLevel(), std::min(PlayedLevel() + 1, kMaxLevel)));
}

}  // namespace game
