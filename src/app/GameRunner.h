#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/App.h"

namespace app {

/// The game as an app: the types registered, the build list from the level list, the boot scene
/// opened. Both executables run it; the window adds drawing and real input.
class GameRunner {
  public:
    /// Throws engine::DataError when the designer data is bad.
    GameRunner();
    engine::App& App() { return *app_; }
    /// The level scene playing now, with its state and the fighter's strikes so far; empty before
    /// the first level.
    std::string Describe();
    /// Where the fighter is on its orbit ("fighter at angle -37.5, height 3.20"); empty without an orbit.
    std::string DescribeFighter();
    void Frame(float dt);

  private:
    void CountStrikes();

    std::unique_ptr<engine::App> app_;
    int strikes_ = 0;
    bool flyingBack_ = false;
};

}  // namespace app
