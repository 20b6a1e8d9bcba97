#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera;
class CameraBrain;

/// The active virtual cameras and the brains that show them. Each Late phase it advances every
/// camera's noise, then lets every brain place its camera.
class VirtualCameras : public Module {
  public:
    void Late(float dt) override;

    /// The highest-priority active camera, the most recently activated on a tie; null when none.
    VirtualCamera* Live() const;
    std::vector<VirtualCamera*> Active() const;

    // Called by the cameras and brains themselves when they are enabled and disabled.
    uint64_t Activate(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

  private:
    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    uint64_t stamps_ = 0;
};

}  // namespace engine
