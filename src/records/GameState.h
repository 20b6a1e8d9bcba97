#pragma once

#include <cstdint>

namespace game {

/// The level's state machine: waiting for the first tap, the fighter's intro, play, and the outcome.
enum class GameState : int32_t {
    None = 0,
    Before = 1,
    PreStart = 2,
    Playing = 3,
    Win = 4,
    Lose = 5,
};

}  // namespace game
