/*
 * Keeps the frame clocks by adding up the deltas the caller passes in.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float unscaledDelta, float realDelta) {
    unscaledDeltaTime_ = unscaledDelta;
    // Scaling touches game time only: 0.02 at scale 0.5 adds 0.01 to time_.
    deltaTime_ = unscaledDelta * timeScale_;
    time_ += deltaTime_;
    realtime_ += realDelta;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = time_ = realtime_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
