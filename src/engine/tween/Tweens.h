#pragma once

#include <memory>
#include <vector>

#include "engine/core/App.h"

namespace engine {

/// One running tween. `Step` advances it by scaled seconds and returns whether it still plays;
/// `Complete` puts its target in the end state at once.
class Tween {
  public:
    virtual ~Tween() = default;
    virtual bool Step(float dt) = 0;
    virtual void Complete() = 0;
};

/// A caller's hold on a tween; empty or finished handles are harmless to use.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}
    /// Stops the tween where it is, or with `complete` in its end state.
    void Kill(bool complete = false);
    bool IsPlaying() const { return !tween_.expired(); }

  private:
    std::weak_ptr<Tween> tween_;
};

/// The running tweens, advanced in the late phase of the frame (after LateUpdate) by scaled time.
class Tweens : public Module {
  public:
    TweenHandle Add(std::shared_ptr<Tween> tween);
    void Kill(const Tween& tween, bool complete);
    size_t Count() const { return tweens_.size(); }

    void Late(float dt) override;

  private:
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine
