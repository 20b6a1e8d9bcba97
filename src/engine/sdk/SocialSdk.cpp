/*
 * Queues each Init with the frame it was made in and completes it at the end of a later one, where
 * EndOfFrame settles the outcome before running the handlers. Visibility callbacks are held
 * separately and stay until Reset.
 */
#include "engine/sdk/SocialSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

bool SocialSdk::IsInitialized() {
    return Instance().initialized_;
}

void SocialSdk::Init(std::function<void()> onComplete, std::function<void(bool)> onVisibility) {
    Log::Line("social: Init");
    SocialSdk& sdk = Instance();
    sdk.pending_.push_back({Time::FrameCount(), std::move(onComplete)});
    if (onVisibility) sdk.visibility_.push_back(std::move(onVisibility));
}

void SocialSdk::ActivateApp() {
    Log::Line("social: ActivateApp");
}

void SocialSdk::FailNextInit() {
    Instance().failNext_ = true;
}

void SocialSdk::SimulateVisibility(bool shown) {
    auto callbacks = Instance().visibility_;  // a callback may call Init, which grows the list
    for (auto& callback : callbacks) callback(shown);
}

void SocialSdk::Reset() {
    SocialSdk& sdk = Instance();
    sdk.initialized_ = false;
    sdk.failNext_ = false;
    sdk.pending_.clear();
    sdk.visibility_.clear();
}

void SocialSdk::EndOfFrame() {
    // Due entries leave `pending_` before any handler runs, so a handler may call Init again
    // without disturbing this walk.
    std::vector<Pending> due;
    for (size_t i = 0; i < pending_.size();) {
        // An Init made in frame 10 is passed over at the end of frame 10 and completes at the end
        // of frame 11.
        if (pending_[i].frame < Time::FrameCount()) {
            due.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (due.empty()) return;
    // One failure covers everything due in this frame, and it does not undo an earlier success.
    if (failNext_) {
        failNext_ = false;
    } else {
        initialized_ = true;
    }
    // Callbacks run after the state is set, so a completion handler sees the outcome.
    for (auto& p : due)
        if (p.onComplete) p.onComplete();
}

}  // namespace engine
