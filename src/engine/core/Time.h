#pragma once

namespace engine {

/// Frame time, advanced once per frame by the app. Tests reset it with Reset().
class Time {
  public:
    /// Scaled seconds of the current frame; inside a fixed step, the fixed step (which is in scaled time).
    static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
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
    static void Advance(float unscaledDelta) { Advance(unscaledDelta, unscaledDelta); }
    /// Starts a frame of `unscaledDelta` game seconds (already clamped) that took `realDelta` seconds.
    static void Advance(float unscaledDelta, float realDelta);
    static void SetInFixedStep(bool inFixed) { inFixedStep_ = inFixed; }
    static void Reset();

  private:
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, realtime_ = 0;
    static inline float timeScale_ = 1, fixedDeltaTime_ = 0.02f;
    static inline long frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
