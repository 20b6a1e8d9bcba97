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
    Prefs::SetInt(kMutedKey, muted ? 1 : 0);
    Prefs::Save();
}

void Audio::LoadSetting() {
    muted_ = Prefs::GetInt(kMutedKey, 0) != 0;
}

void Audio::Reset() {
    Player_() = nullptr;
    muted_ = false;
}

}  // namespace engine
