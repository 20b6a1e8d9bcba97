#pragma once

#include <functional>
#include <vector>

#include "engine/core/App.h"

namespace engine {

/// The social-network SDK, offline: no network, no overlay. An `Init` completes at the end of the
/// first frame that begins after the call; its state belongs to the running app, so a new app (or
/// `Reset`) starts uninitialised. Every call logs one line ("social: Init", …).
class SocialSdk : public Module {
  public:
    /// Whether an `Init` has completed successfully.
    static bool IsInitialized();
    /// Starts initialisation; `onComplete` (may be empty) runs on the main thread when it completes,
    /// successful or not. `onVisibility` (may be empty) is kept for `SimulateVisibility`.
    static void Init(std::function<void()> onComplete, std::function<void(bool)> onVisibility = nullptr);
    /// The app-activated event; only logged offline.
    static void ActivateApp();

    /// Tests: the next `Init` to complete fails (completion runs, `IsInitialized` stays false).
    static void FailNextInit();
    /// Tests: the SDK hides (false) or shows (true) the game, calling every visibility callback given.
    static void SimulateVisibility(bool shown);
    /// Tests: back to uninitialised with nothing pending.
    static void Reset();

    void EndOfFrame() override;

  private:
    static SocialSdk& Instance() { return App::Current().Get<SocialSdk>(); }

    struct Pending {
        long frame;
        std::function<void()> onComplete;
    };
    bool initialized_ = false;
    bool failNext_ = false;
    std::vector<Pending> pending_;
    std::vector<std::function<void(bool)>> visibility_;
};

}  // namespace engine
