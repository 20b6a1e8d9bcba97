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
    /// `beforeBoot` runs once the app has started the engine's services afresh and before the boot
    /// scene opens: the place for a seed, a prefs folder or a screen size. Throws engine::DataError when
    /// the designer data is bad.
    explicit GameRunner(const std::function<void()>& beforeBoot = {});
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
