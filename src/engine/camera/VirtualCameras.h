#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/ModuleMembers.h"

namespace engine {

class VirtualCamera;
class CameraBrain;

/// The active virtual cameras and the brains that show them. Each Late phase it advances every
/// camera's noise, then lets every brain place its camera. Cameras and brains join and leave it
/// themselves as they are enabled and disabled; cameras are kept in the order they were activated.
class VirtualCameras : public Module, public Members<VirtualCamera, CameraBrain> {
  public:
    void Late(float dt) override;

    /// The highest-priority active camera, the most recently activated on a tie; null when none.
    VirtualCamera* Live() const;
    /// The active cameras, the most recently activated last.
    std::vector<VirtualCamera*> Active() const;
};

}  // namespace engine
