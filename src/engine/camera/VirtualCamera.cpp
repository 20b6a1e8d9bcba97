#include "engine/camera/VirtualCamera.h"

#include "engine/camera/PerlinNoise.h"
#include "engine/camera/VirtualCameras.h"
#include "engine/core/App.h"
#include "engine/math/Rotation.h"

namespace engine {

CameraState VirtualCamera::State() const {
    CameraState s;
    s.fieldOfView = fieldOfView;
    // 1. body: the node, or the followed target plus the offset
    s.position = Follow ? Follow->Position() + followOffset : node().Position();
    // 2. aim: the node's facing, or towards the target
    s.rotation = node().Rotation();
    if (LookAt) {
        Vec3 towards = LookAt->Position() - s.position;
        if (glm::length(towards) > 1e-5f) s.rotation = LookRotation(towards, kUp);
    }
    // 3. noise, in the camera's own axes
    if (noise.AmplitudeGain != 0) {
        Vec3 p, r;
        for (int axis = 0; axis < 3; ++axis) {
            auto channel = noise.seed * 6 + static_cast<uint32_t>(axis);
            float t = noiseTime_ * noise.frequency[axis];
            p[axis] = PerlinNoise(t, channel) * noise.positionAmplitude[axis];
            r[axis] = PerlinNoise(t, channel + 3) * noise.rotationAmplitude[axis];
        }
        s.position += s.rotation * (p * noise.AmplitudeGain);
        s.rotation = s.rotation * FromEuler(r * noise.AmplitudeGain);
    }
    return s;
}

void VirtualCamera::OnEnable() {
    stamp_ = App::Current().Get<VirtualCameras>().Activate(*this);
}

void VirtualCamera::OnDisable() {
    if (App* app = App::TryCurrent())
        if (auto* cameras = app->Find<VirtualCameras>()) cameras->Remove(*this);
}

}  // namespace engine
