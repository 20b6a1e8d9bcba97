/*
 * Moves a scene camera to the pose of the live virtual camera and blends when the live one
 * changes. Step asks the module for the live camera and, on a change, records the pose on screen
 * before Apply overwrites it. The brain belongs to the module's list only while enabled, and the
 * module calls Step.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/VirtualCameras.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraBrain::Step(float dt) {
    VirtualCamera* live = cameras_.Get() ? cameras_.Get()->Live() : nullptr;
    if (!live) return;

    // 1. a switch starts a blend from what the camera shows now (the first camera is cut to)
    if (live != current_.Get()) {
        blending_ = showing_ && blendTime > 0;
        showing_ = true;
        // Shown reads back what was last applied, so a switch in mid-blend starts from the
        // half-way pose and does not jump.
        blendFrom_ = Shown();
        blendElapsed_ = 0;
        current_ = Ref<VirtualCamera>(live);
    }

    // 2. the blend runs in eased time; the target keeps moving while it does
    CameraState target = live->State();
    if (blending_) {
        blendElapsed_ += dt;
        float t = std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
        // Smoothstep has zero slope at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 0.5
        // gives 0.5.
        float w = t * t * (3 - 2 * t);
        if (t >= 1) blending_ = false;
        target.position = glm::mix(blendFrom_.position, target.position, w);
        target.rotation = Slerp(blendFrom_.rotation, target.rotation, w);
        target.fieldOfView = blendFrom_.fieldOfView + (target.fieldOfView - blendFrom_.fieldOfView) * w;
    }
    Apply(target);
}

CameraState CameraBrain::Shown() const {
    CameraState s{node().Position(), node().Rotation(), 60};
    if (const Camera* camera = node().Get<Camera>()) s.fieldOfView = camera->fieldOfView;
    return s;
}

void CameraBrain::Apply(const CameraState& state) {
    node().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = node().Get<Camera>()) camera->fieldOfView = state.fieldOfView;
}

void CameraBrain::OnEnable() {
    cameras_.Join(*this);
}

void CameraBrain::OnDisable() {
    cameras_.Leave(*this);
}

void CameraBrain::Fields(FieldBinder& b) {
    b.Field("blendTime", &CameraBrain::blendTime);
}

}  // namespace engine
