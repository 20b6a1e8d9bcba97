#pragma once

#include <string>

namespace engine {

/// The game's folders in the user's home, by the XDG base-directory rules: each from its variable
/// when that holds an absolute path, else its place under $HOME, else a relative "skyblade".
/// The player's save: $XDG_DATA_HOME/skyblade, else ~/.local/share/skyblade.
std::string UserDataFolder();
/// Settings such as the sound: $XDG_CONFIG_HOME/skyblade, else ~/.config/skyblade.
std::string UserConfigFolder();
/// Throwaway things (the log, the last run's picture): $XDG_STATE_HOME/skyblade, else
/// ~/.local/state/skyblade.
std::string UserStateFolder();

}  // namespace engine
