#pragma once

#include "engine/core/App.h"

namespace engine {

/// The analytics SDK, offline: nothing is sent. `Initialize` completes at the end of the first frame
/// that begins after the call; its state belongs to the running app. Every call logs one line.
class AnalyticsSdk : public Module {
  public:
    /// Starts initialisation ("analytics: Initialize"); calling it again while initialised is harmless.
    static void Initialize();
    static bool IsInitialized();
    /// Tests: back to uninitialised with nothing pending.
    static void Reset();

    void EndOfFrame() override;

  private:
    static AnalyticsSdk& Instance() { return App::Current().Get<AnalyticsSdk>(); }
    bool initialized_ = false;
    long pendingFrame_ = -1;  // frame of the call waiting to complete; -1 when none
};

}  // namespace engine
