#include "engine/types/EngineTypes.h"

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialField.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/types/AnimationFields.h"
#include "engine/types/MeshField.h"
#include "engine/types/PuppetBonesField.h"
#include "engine/types/UiTypes.h"

namespace engine {

namespace {

using When = FieldBinder::When;

/// Lists `name` as a parameterless method of T (for animation events and event lists), for calls whose
/// C++ form takes defaults.
template <class T, class F>
void Method(BehaviourType& type, std::string name, F call) {
    type.methods[std::move(name)] = [call](Behaviour& b) { call(static_cast<T&>(b)); };
}

uint32_t ReadSeed(const JsonView& json) {
    if (!json.Raw().is_number_unsigned() || json.Raw().get<uint64_t>() > UINT32_MAX)
        json.Fail("a whole number from 0 to 4294967295");
    return json.Raw().get<uint32_t>();
}

void ColliderFields(FieldBinder& b) {
    b.Field("isTrigger", &Collider::isTrigger);
    b.Field("center", &Collider::center);
}

void RegisterPhysics() {
    BehaviourType& rigidbody = BehaviourTypes::Register<Rigidbody>("Rigidbody");
    Method<Rigidbody>(rigidbody, "WakeUp", [](Rigidbody& r) { r.WakeUp(); });
    rigidbody.fields = [](FieldBinder& b) {
        b.Field("mass", &Rigidbody::mass);
        b.Field("drag", &Rigidbody::drag);
        b.Field("angularDrag", &Rigidbody::angularDrag);
        b.Field("isKinematic", &Rigidbody::isKinematic);
        b.Field("useGravity", &Rigidbody::useGravity);
    };
    BehaviourTypes::Register<BoxCollider>("BoxCollider").fields = [](FieldBinder& b) {
        ColliderFields(b);
        b.Field("size", &BoxCollider::size);
    };
    BehaviourTypes::Register<SphereCollider>("SphereCollider").fields = [](FieldBinder& b) {
        ColliderFields(b);
        b.Field("radius", &SphereCollider::radius);
    };
    BehaviourTypes::Register<CapsuleCollider>("CapsuleCollider").fields = [](FieldBinder& b) {
        ColliderFields(b);
        b.Field("radius", &CapsuleCollider::radius);
        b.Field("height", &CapsuleCollider::height);
        // The axis by name or number, as the collider keeps it (0 x, 1 y, 2 z).
        b.Property<CapsuleCollider>("direction",
                                    [](CapsuleCollider& c, const JsonView& json, const FieldContext&) {
                                        c.direction = FieldBinder::ReadEnumIndex(json, {"x", "y", "z"});
                                    });
    };
    BehaviourTypes::Register<MeshCollider>("MeshCollider").fields = [](FieldBinder& b) {
        ColliderFields(b);
        b.Field("points", &MeshCollider::points);
        b.Field("convex", &MeshCollider::convex);
    };
    BehaviourTypes::Register<Joint>("Joint").fields = [](FieldBinder& b) {
        b.Field("connectedBody", &Joint::connectedBody);
        b.Field("anchor", &Joint::anchor);
        b.Field("angularLower", &Joint::angularLower);
        b.Field("angularUpper", &Joint::angularUpper);
    };
    BehaviourTypes::Register<Puppet>("Puppet").fields = [](FieldBinder& b) {
        b.Field("pinWeight", &Puppet::pinWeight);
        b.Field("mappingWeight", &Puppet::mappingWeight);
        b.Field("spring", &Puppet::spring);
        b.Field("damper", &Puppet::damper);
        b.Field("maxAcceleration", &Puppet::maxAcceleration);
        b.Field("cancelGravity", &Puppet::cancelGravity);
        b.Property<Puppet>("state", [](Puppet& p, const JsonView& json, const FieldContext&) {
            p.SetState(static_cast<Puppet::State>(FieldBinder::ReadEnumIndex(json, {"Alive", "Dead"})));
        });
        b.Property<Puppet>("bones", ReadPuppetBones, When::AfterTree);
    };
    BehaviourTypes::Register<PuppetBody>("PuppetBody").fields = [](FieldBinder& b) {
        b.Field("puppet", &PuppetBody::puppet);
        b.Field("bone", &PuppetBody::bone);
    };
}

void RegisterAnimation() {
    BehaviourTypes::Register<Animator>("Animator").fields = [](FieldBinder& b) {
        b.Field("speed", &Animator::speed);
        b.Property<Animator>("controller", [](Animator& a, const JsonView& json, const FieldContext&) {
            a.SetController(ReadController(json));
        });
    };
    BehaviourType& player = BehaviourTypes::Register<ClipPlayer>("ClipPlayer");
    Method<ClipPlayer>(player, "Play", [](ClipPlayer& p) { p.Play(); });
    Method<ClipPlayer>(player, "Stop", [](ClipPlayer& p) { p.Stop(); });
    player.fields = [](FieldBinder& b) {
        b.Field("clip", &ClipPlayer::clip);
        b.Field("playAutomatically", &ClipPlayer::playAutomatically);
        b.Field("speed", &ClipPlayer::speed);
    };
}

void RendererFields(FieldBinder& b) {
    b.Property("materials", &Renderer::SetSharedMaterials);
    b.Property("material", &Renderer::SetSharedMaterial);
}

void RegisterRender() {
    BehaviourTypes::Register<MeshRenderer>("MeshRenderer").fields = [](FieldBinder& b) {
        RendererFields(b);
        b.Field("mesh", &MeshRenderer::mesh);
    };
    BehaviourTypes::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer").fields = [](FieldBinder& b) {
        RendererFields(b);
        b.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
        b.Field("bones", &SkinnedMeshRenderer::bones);
        b.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    };
    BehaviourTypes::Register<LineRenderer>("LineRenderer").fields = [](FieldBinder& b) {
        RendererFields(b);
        b.Field("useWorldSpace", &LineRenderer::useWorldSpace);
        b.Field("startWidth", &LineRenderer::startWidth);
        b.Field("endWidth", &LineRenderer::endWidth);
        b.Field("startColor", &LineRenderer::startColor);
        b.Field("endColor", &LineRenderer::endColor);
        b.Property("positions", &LineRenderer::SetPositions);
    };
    BehaviourType& effect = BehaviourTypes::Register<ParticleEffect>("ParticleEffect");
    Method<ParticleEffect>(effect, "Play", [](ParticleEffect& e) { e.Play(); });
    Method<ParticleEffect>(effect, "Stop", [](ParticleEffect& e) { e.Stop(); });
    Method<ParticleEffect>(effect, "Clear", [](ParticleEffect& e) { e.Clear(); });
    effect.fields = [](FieldBinder& b) {
        b.Field("playOnAwake", &ParticleEffect::playOnAwake);
        b.Field("duration", &ParticleEffect::duration);
        b.Field("loop", &ParticleEffect::loop);
        b.Field("rate", &ParticleEffect::rate);
        b.Field("burst", &ParticleEffect::burst);
        b.Field("lifetime", &ParticleEffect::lifetime);
        b.Field("speed", &ParticleEffect::speed);
        b.Field("size", &ParticleEffect::size);
        b.Field("spreadAngle", &ParticleEffect::spreadAngle);
        b.Field("gravity", &ParticleEffect::gravity);
        b.Field("maxParticles", &ParticleEffect::maxParticles);
        b.Property<ParticleEffect>("seed", [](ParticleEffect& p, const JsonView& json, const FieldContext&) {
            p.seed = ReadSeed(json);
        });
        b.Field("startColor", &ParticleEffect::startColor);
        b.Field("colorOverLifetime", &ParticleEffect::colorOverLifetime);
    };
    BehaviourTypes::Register<Camera>("Camera").fields = [](FieldBinder& b) {
        b.Field("fieldOfView", &Camera::fieldOfView);
        b.Field("nearClipPlane", &Camera::nearClipPlane);
        b.Field("farClipPlane", &Camera::farClipPlane);
        b.Field("backgroundColor", &Camera::backgroundColor);
        b.Field("depth", &Camera::depth);
    };
}

/// `{"positionAmplitude": [x, y, z], "rotationAmplitude": [...], "frequency": [...], "AmplitudeGain": 1,
/// "FrequencyGain": 1, "seed": 0}`, every member optional.
void ReadNoise(VirtualCamera& camera, const JsonView& json, const FieldContext&) {
    if (!json.IsObject()) json.Fail("a noise object");
    NoiseStage& n = camera.noise;
    for (auto& [key, value] : json.Members()) {
        if (key == "positionAmplitude")
            n.positionAmplitude = value.AsVec3();
        else if (key == "rotationAmplitude")
            n.rotationAmplitude = value.AsVec3();
        else if (key == "frequency")
            n.frequency = value.AsVec3();
        else if (key == "AmplitudeGain")
            n.AmplitudeGain = value.Float();
        else if (key == "FrequencyGain")
            n.FrequencyGain = value.Float();
        else if (key == "seed")
            n.seed = ReadSeed(value);
        else
            value.Fail(
                "a noise member (positionAmplitude, rotationAmplitude, frequency, AmplitudeGain, "
                "FrequencyGain, seed)");
    }
}

void RegisterCameras() {
    BehaviourTypes::Register<VirtualCamera>("VirtualCamera").fields = [](FieldBinder& b) {
        b.Field("Priority", &VirtualCamera::Priority);
        b.Field("Follow", &VirtualCamera::Follow);
        b.Field("LookAt", &VirtualCamera::LookAt);
        b.Field("followOffset", &VirtualCamera::followOffset);
        b.Field("fieldOfView", &VirtualCamera::fieldOfView);
        b.Property<VirtualCamera>("noise", ReadNoise);
    };
    BehaviourTypes::Register<CameraBrain>("CameraBrain").fields = [](FieldBinder& b) {
        b.Field("blendTime", &CameraBrain::blendTime);
    };
}

}  // namespace

void RegisterEngineTypes() {
    RegisterPhysics();
    RegisterAnimation();
    RegisterRender();
    RegisterCameras();
    RegisterUiTypes();
}

}  // namespace engine
