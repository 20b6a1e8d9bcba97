#pragma once

#include "ecs/Systems.h"

namespace game {

/// The grab lines, and the chosen point told that it is chosen.
class LineRenderGrabSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
