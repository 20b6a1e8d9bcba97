#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"
#include "engine/core/Node.h"
#include "engine/math/Types.h"

namespace engine {

class FieldBinder;
class VirtualCameras;

/// What a camera shows: where it is, which way it looks, its vertical field of view in degrees.
struct CameraState {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

/// Procedural shake: per-axis Perlin noise on the camera's position (world units, along its own axes)
/// and rotation (degrees about its own axes), scaled by AmplitudeGain; FrequencyGain speeds it up.
/// AmplitudeGain 0 is a still camera. The same seed gives the same shake.
struct NoiseStage {
    Vec3 positionAmplitude{0};
    Vec3 rotationAmplitude{0.05f, 0.05f, 0.02f};
    Vec3 frequency{1, 1, 1};  // cycles per second of each axis at FrequencyGain 1
    float AmplitudeGain = 1;
    float FrequencyGain = 1;
    int seed = 0;
};

/// A camera placement that the CameraBrain can show: the live one is the active virtual camera of the
/// highest priority (the most recently activated on a tie). It sits at its node, or at `Follow`'s
/// position plus `followOffset`; it looks along its node's forward, or at `LookAt`.
class VirtualCamera : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    int Priority = 10;
    Ref<Node> Follow;
    Ref<Node> LookAt;
    /// World-space offset from `Follow`.
    Vec3 followOffset{0, 0, -10};
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    NoiseStage noise;

    /// Where the camera is now, noise included.
    CameraState State() const;
    /// Advances the noise clock by `dt` seconds × FrequencyGain (called by the brain's module).
    void AdvanceNoise(float dt) { noiseTime_ += dt * noise.FrequencyGain; }
    void OnEnable() override;
    void OnDisable() override;

  private:
    ModuleLink<VirtualCameras> cameras_;
    float noiseTime_ = 0;
};

}  // namespace engine
