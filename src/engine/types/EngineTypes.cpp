/*
 * Enters the engine's behaviour classes into BehaviourTypes, one Register call per class, grouped
 * by area. The template argument picks the class and the string is the name it is looked up by, so
 * a new behaviour needs both its header above and a line here. The results of Register are not
 * used; RegisterUiTypes, by contrast, fills in the entries it gets back for the UI classes.
 */
#include "engine/types/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/SoundCue.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/BehaviourType.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine {

// The strings are what scene and prefab files refer to. Renaming a class in code can leave its
// string as it is, but changing a string stops existing files that use the old name from finding
// the type.
void RegisterEngineTypes() {
    // Physics and the active ragdoll.
    BehaviourTypes::Register<Rigidbody>("Rigidbody");
    // Each collider shape has an entry of its own, so a file chooses the shape by the type name
    // and not by a field.
    BehaviourTypes::Register<BoxCollider>("BoxCollider");
    BehaviourTypes::Register<SphereCollider>("SphereCollider");
    BehaviourTypes::Register<CapsuleCollider>("CapsuleCollider");
    BehaviourTypes::Register<MeshCollider>("MeshCollider");
    BehaviourTypes::Register<Joint>("Joint");
    BehaviourTypes::Register<Puppet>("Puppet");
    BehaviourTypes::Register<PuppetBody>("PuppetBody");
    // Animation.
    BehaviourTypes::Register<Animator>("Animator");
    BehaviourTypes::Register<ClipPlayer>("ClipPlayer");
    // Rendering and cameras.
    BehaviourTypes::Register<MeshRenderer>("MeshRenderer");
    // The two mesh renderers are registered separately, and their common base Renderer gets no
    // entry here, so a file has to name a concrete kind.
    BehaviourTypes::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    BehaviourTypes::Register<LineRenderer>("LineRenderer");
    BehaviourTypes::Register<ParticleEffect>("ParticleEffect");
    BehaviourTypes::Register<Camera>("Camera");
    BehaviourTypes::Register<VirtualCamera>("VirtualCamera");
    BehaviourTypes::Register<CameraBrain>("CameraBrain");
    BehaviourTypes::Register<Environment>("Environment");
    BehaviourTypes::Register<BlobShadow>("BlobShadow");
    // Sound.
    BehaviourTypes::Register<SoundCue>("SoundCue");
    // UI.
    BehaviourTypes::Register<Rect>("Rect");
    BehaviourTypes::Register<Canvas>("Canvas");
    BehaviourTypes::Register<Widget>("Widget");
    BehaviourTypes::Register<Text>("Text");
    BehaviourTypes::Register<Image>("Image");
    BehaviourTypes::Register<Button>("Button");
    BehaviourTypes::Register<Slider>("Slider");
    BehaviourTypes::Register<CanvasGroup>("CanvasGroup");
    BehaviourTypes::Register<EventDispatcher>("EventDispatcher");
    BehaviourTypes::Register<Joystick>("Joystick");
}

}  // namespace engine
