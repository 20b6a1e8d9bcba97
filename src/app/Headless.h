#pragma once

#include <functional>
#include <string>

namespace app {

/// Plays the game without a window for `seconds` of game time with the autoplay bot, printing each
/// change of scene or state and, once a second, where the fighter is on its orbit; with a `picture`
/// path, then draws the last frame offscreen into that PNG and says where it is. Returns the process
/// exit code (1 on bad game data). `beforeBoot` goes to the GameRunner.
int PlayHeadless(float seconds, const std::string& picture = "", const std::function<void()>& beforeBoot = {});

}  // namespace app
