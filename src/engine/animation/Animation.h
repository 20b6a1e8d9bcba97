#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"

namespace engine {

class Animation;

/// A behaviour the animation phase advances: registered while enabled on an active node. A type
/// that overrides OnEnable or OnDisable calls these too.
class AnimatedBehaviour : public Behaviour {
  public:
    /// Advances by `dt` scaled seconds: time, events, pose.
    virtual void Advance(float dt) = 0;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// Calls each method on this behaviour's node, in order. A method no behaviour of the node has is
    /// skipped and logged once per name; firing stops if an event destroys this behaviour.
    void FireEvents(const std::vector<std::string>& methods);

  private:
    ModuleLink<Animation> animation_;
    std::set<std::string, std::less<>> unanswered_;
};

/// The animation phase of the frame (after Update, before LateUpdate): advances every registered
/// animator and clip player, in the order they were enabled.
class Animation : public Module, public Members<AnimatedBehaviour> {
  public:
    /// Animators and clip players registered now.
    size_t Count() const { return List<AnimatedBehaviour>().Live().size(); }
    void Animate(float dt) override;
};

}  // namespace engine
