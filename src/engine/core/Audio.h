#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// The game's sound effects by cue name ("dash", "strike", …). A backend that can play sound sets the
/// player; without one (headless, tests, no audio device) every cue is silent. Gameplay never calls
/// this: SoundCue behaviours in the scenes do. A new App starts it afresh.
class Audio {
  public:
    using Player = std::function<void(std::string_view cue)>;

    /// Plays `cue` now, unless muted or no player is set.
    static void Play(std::string_view cue);
    /// The backend's player; an empty function leaves the game silent.
    static void SetPlayer(Player player);
    static bool HasPlayer() { return static_cast<bool>(Player_()); }

    static bool Muted() { return muted_; }
    /// Mutes or unmutes. With `keep`, the setting is stored in Settings under kMutedKey and saved, so
    /// that LoadSetting finds it at the next start.
    static void SetMuted(bool muted, bool keep);
    /// Takes the muting stored in Settings (none stored: not muted); one still in Prefs, where it was
    /// kept before, is moved over.
    static void LoadSetting();
    /// No player, not muted (tests).
    static void Reset();

    static constexpr std::string_view kMutedKey = "Muted";

  private:
    static Player& Player_();
    static inline bool muted_ = false;
};

}  // namespace engine
