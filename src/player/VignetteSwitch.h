#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A vignette zone: the fighter inside it carries the vignette flag. The flag is not counted, so
/// leaving either of two overlapping zones removes it.
class VignetteSwitch : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
