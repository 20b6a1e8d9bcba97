#pragma once

#include "ecs/Systems.h"

namespace game {

/// Shows the vignette while the living fighter is in a zone.
class VignetteSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
