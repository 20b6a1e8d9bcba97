/*
 * Registers the camera, renderer and particle behaviours with BehaviourTypes, each under a string
 * name.
 */
#include "engine/render/GraphicsTypes.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/BehaviourType.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

// The strings are written out by hand, so renaming a class leaves its registered name unchanged. A
// new type needs its own line here and the header that declares it.
void RegisterGraphicsTypes() {
    BehaviourTypes::Register<Camera>("Camera");
    BehaviourTypes::Register<MeshRenderer>("MeshRenderer");
    BehaviourTypes::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    BehaviourTypes::Register<LineRenderer>("LineRenderer");
    BehaviourTypes::Register<ParticleEffect>("ParticleEffect");
    BehaviourTypes::Register<VirtualCamera>("VirtualCamera");
    BehaviourTypes::Register<CameraBrain>("CameraBrain");
}

}  // namespace engine
