/*
 * Works out a virtual camera's pose on demand from its node, its optional targets and its shake,
 * and binds its fields to scene data. State settles position first, since the aim is measured from
 * it, and lays noise on top in the aimed axes. It changes nothing itself: the shake moves only
 * when AdvanceNoise moves noiseTime_.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <string_view>

#include "engine/camera/PerlinNoise.h"
#include "engine/camera/VirtualCameras.h"
#include "engine/data/FieldBinder.h"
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
        // A target at the camera's own position gives no direction to look along, so the node's
        // rotation is kept there.
        if (glm::length(towards) > 1e-5f) s.rotation = LookRotation(towards, kUp);
    }
    // 3. noise, in the camera's own axes
    if (noise.AmplitudeGain != 0) {
        Vec3 p, r;
        for (int axis = 0; axis < 3; ++axis) {
            // Each seed takes six channels: seed 2 has 12 to 14 for position and 15 to 17 for
            // rotation, so neighbouring seeds share no curve.
            auto channel = static_cast<uint32_t>(noise.seed) * 6 + static_cast<uint32_t>(axis);
            // FrequencyGain is already summed into noiseTime_, so changing it alters the pace
            // without a jump; changing frequency rescales all the time so far.
            float t = noiseTime_ * noise.frequency[axis];
            p[axis] = PerlinNoise(t, channel) * noise.positionAmplitude[axis];
            r[axis] = PerlinNoise(t, channel + 3) * noise.rotationAmplitude[axis];
        }
        // The offset uses the rotation before it is shaken; swapping these two lines would let the
        // rotation noise bend the position noise.
        s.position += s.rotation * (p * noise.AmplitudeGain);
        s.rotation = s.rotation * FromEuler(r * noise.AmplitudeGain);
    }
    return s;
}

void VirtualCamera::OnEnable() {
    cameras_.Join(*this);
}

void VirtualCamera::OnDisable() {
    cameras_.Leave(*this);
}

/// The noise stage as an object: `{"positionAmplitude": [x, y, z], "rotationAmplitude": [...],
/// "frequency": [...], "AmplitudeGain": 1, "FrequencyGain": 1, "seed": 0}`, every member optional.
template <>
struct FieldCodec<NoiseStage> {
    static constexpr bool kDeferred = false;
    static void Read(NoiseStage& out, const JsonView& json, const FieldContext&) {
        static constexpr std::string_view kMembers[] = {"positionAmplitude", "rotationAmplitude", "frequency",
                                                        "AmplitudeGain",     "FrequencyGain",     "seed"};
        if (!json.IsObject()) json.Fail("an object with the noise profile and gains");
        // Keys are checked against kMembers, so a new member has to be added there as well as read
        // below.
        for (auto& [key, value] : json.Members())
            if (std::find(std::begin(kMembers), std::end(kMembers), key) == std::end(kMembers))
                value.Fail(
                    "a noise member (positionAmplitude, rotationAmplitude, frequency, AmplitudeGain, "
                    "FrequencyGain, seed)");
        if (json.Has("positionAmplitude")) out.positionAmplitude = json["positionAmplitude"].AsVec3();
        if (json.Has("rotationAmplitude")) out.rotationAmplitude = json["rotationAmplitude"].AsVec3();
        if (json.Has("frequency")) out.frequency = json["frequency"].AsVec3();
        out.AmplitudeGain = json.Float("AmplitudeGain", out.AmplitudeGain);
        out.FrequencyGain = json.Float("FrequencyGain", out.FrequencyGain);
        out.seed = json.Int("seed", out.seed);
    }
};

void VirtualCamera::Fields(FieldBinder& b) {
    b.Field("Priority", &VirtualCamera::Priority);
    b.Field("Follow", &VirtualCamera::Follow);
    b.Field("LookAt", &VirtualCamera::LookAt);
    b.Field("followOffset", &VirtualCamera::followOffset);
    b.Field("fieldOfView", &VirtualCamera::fieldOfView);
    b.Field("noise", &VirtualCamera::noise);
}

}  // namespace engine
