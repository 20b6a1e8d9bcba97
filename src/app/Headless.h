#pragma once

namespace app {

/// Plays the game without a window for `seconds` of game time with the autoplay bot, printing each
/// change of scene or state and, once a second, where the fighter is on its orbit. Returns the
/// process exit code (1 on bad game data).
int PlayHeadless(float seconds);

}  // namespace app
