#pragma once

namespace game {

/// The stored level number: 0 for the first level, one more for every win, kept across app runs.
class Progress {
  public:
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
};

}  // namespace game
