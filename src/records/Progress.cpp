#include "records/Progress.h"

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

}  // namespace game
