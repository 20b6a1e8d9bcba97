#include "engine/core/Audio.h"

#include "engine/core/Prefs.h"

namespace engine {

Audio::Player& Audio::Player_() {
    static Player player;
    return player;
}

void Audio::Play(std::string_view cue) {
    if (!muted_ && Player_()) Player_()(cue);
}

void Audio::SetPlayer(Player player) {
    Player_() = std::move(player);
}

void Audio::SetMuted(bool muted, bool keep) {
    muted_ = muted;
    if (!keep) return;
    Settings::SetInt(kMutedKey, muted ? 1 : 0);
    Settings::Save();
}

void Audio::LoadSetting() {
    // The choice used to be kept in the save: taken over into the settings once, then gone from there.
    if (!Settings::HasKey(kMutedKey) && Prefs::HasKey(kMutedKey)) {
        Settings::SetInt(kMutedKey, Prefs::GetInt(kMutedKey));
        if (Settings::Save()) {
            Prefs::DeleteKey(kMutedKey);
            Prefs::Save();
        }
    }
    muted_ = Settings::GetInt(kMutedKey, 0) != 0;
}

void Audio::Reset() {
    Player_() = nullptr;
    muted_ = false;
}

}  // namespace engine
