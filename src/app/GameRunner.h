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
    /// `beforeBoot` runs once the app exists and before the boot scene opens: the place to seed the
    /// random stream, choose the save or catch the log. Throws engine::DataError when the designer
    /// data is bad.
    explicit GameRunner(const std::function<void()>& beforeBoot = {});
    engine::App& App() { return *app_; }
    /// The level scene playing now, with its state; empty before the first level.
    std::string Describe();
    void Frame(float dt) { app_->Frame(dt); }

  private:
    std::unique_ptr<engine::App> app_;
};

}  // namespace app
