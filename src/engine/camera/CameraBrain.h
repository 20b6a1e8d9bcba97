#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"

namespace engine {

class FieldBinder;
class VirtualCameras;

/// Sits on the node of a Camera (the main camera) and, in each Late phase, puts that node and the
/// camera's field of view where the live virtual camera is. When the live camera changes it blends
/// from what it showed at that moment to the new camera over `blendTime` seconds (ease in and out;
/// 0 cuts). With no live virtual camera the camera stays where it is.
class CameraBrain : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    /// Seconds of the blend on a switch; 0 or less is a cut.
    float blendTime = 2;

    /// The virtual camera being shown (the target of a running blend); null before the first.
    VirtualCamera* Current() const { return current_.Get(); }
    bool IsBlending() const { return blending_; }

    /// Places the camera for a frame of `dt` seconds (called by the VirtualCameras module).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    ModuleLink<VirtualCameras> cameras_;
    CameraState Shown() const;
    void Apply(const CameraState& state);

    Ref<VirtualCamera> current_;
    bool showing_ = false;  // a virtual camera has been shown
    bool blending_ = false;
    float blendElapsed_ = 0;
    CameraState blendFrom_;
};

}  // namespace engine
