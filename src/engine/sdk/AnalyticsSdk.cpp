/*
 * Delays completion by a frame: Initialize notes the current frame number, and EndOfFrame sets the
 * flag once the counter has moved past it.
 */
#include "engine/sdk/AnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void AnalyticsSdk::Initialize() {
    Log::Line("analytics: Initialize");
    AnalyticsSdk& sdk = Instance();
    // A repeated call while one is pending keeps the earlier frame, so it cannot postpone
    // completion.
    if (sdk.pendingFrame_ < 0) sdk.pendingFrame_ = Time::FrameCount();
}

bool AnalyticsSdk::IsInitialized() {
    return Instance().initialized_;
}

void AnalyticsSdk::Reset() {
    Instance().initialized_ = false;
    Instance().pendingFrame_ = -1;
}

void AnalyticsSdk::EndOfFrame() {
    if (pendingFrame_ < 0 || pendingFrame_ >= Time::FrameCount()) return;
    pendingFrame_ = -1;
    initialized_ = true;
}

}  // namespace engine
