#pragma once

#include <cstdint>

namespace game {

/// The stored level number: 0 for the first level, one more for every win, kept across app runs.
class Progress {
  public:
    /// The highest level a win stores: its label, one more, still fits an integer.
    static constexpr int kMaxLevel = INT32_MAX - 1;

    /// The stored value as it is (0 when none was stored).
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
    /// The stored level as played and shown: a negative one (a damaged store) is 0, one above
    /// kMaxLevel is kMaxLevel.
    static int PlayedLevel();
    /// Stores the level after a win of the one played: one more, held at kMaxLevel, never below the
    /// stored one.
    static void RaiseAfterWin();
};

}  // namespace game
