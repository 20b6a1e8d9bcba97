#pragma once

namespace engine {

/// Frame time, advanced once per frame by the app. Tests reset it with Reset().
class Time {
  public:
    /// Scaled seconds of the current frame (fixed-step seconds inside a fixed step).
    static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ * timeScale_ : deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Scaled seconds since start-up.
    static float GameTime() { return time_; }
    /// Real seconds since start-up (the sum of unscaled frame times; no clock is read).
    static float RealtimeSinceStartup() { return realtime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    static long FrameCount() { return frameCount_; }

    /// Starts a frame of `unscaledDelta` seconds.
    static void Advance(float unscaledDelta);
    static void SetInFixedStep(bool inFixed) { inFixedStep_ = inFixed; }
    static void Reset();

  private:
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, realtime_ = 0;
    static inline float timeScale_ = 1, fixedDeltaTime_ = 0.02f;
    static inline long frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
