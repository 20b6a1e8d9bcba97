/*
 * Reads the same bytes twice, as an animator controller and then as a single clip, each in its own
 * InFreshApp call, and plays what parses on a new node, so playback is exercised as well as
 * parsing.
 */
#include <string>

#include "FuzzTargets.h"
#include "Sandbox.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"

namespace fuzz {

namespace {

std::string Text(const uint8_t* data, size_t size) {
    // The size is passed along, so zero bytes within the input stay in the text instead of ending
    // it.
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Every parameter raised, then every state played: the controller's whole graph gets a turn.
void PlayController(std::shared_ptr<const engine::AnimatorController> controller) {
    engine::Node& rig = engine::Node::Create("Rig");
    engine::Node::Create("Arm", &rig);
    auto& animator = rig.Add<engine::Animator>();
    animator.SetController(controller);
    PlayFrames(2);
    for (const engine::AnimatorParameter& p : controller->parameters) {
        // All four setters run for each parameter whatever its declared type, so each name also
        // meets setters of the wrong kind.
        animator.SetBool(p.name, true);
        animator.SetFloat(p.name, 1);
        animator.SetInteger(p.name, 1);
        animator.SetTrigger(p.name);
    }
    PlayFrames(2);
    for (const engine::AnimatorLayer& layer : controller->layers)
        for (const engine::AnimatorState& state : layer.states) {
            animator.Play(state.name, -1, 0.5f);
            // A frame runs between one Play and the next, so each state gets its turn.
            PlayFrames(1);
        }
}

void PlayClip(std::shared_ptr<const engine::AnimationClip> clip) {
    engine::Node& rig = engine::Node::Create("Rig");
    auto& player = rig.Add<engine::ClipPlayer>();
    player.clip = std::move(clip);
    player.Play();
    PlayFrames(4);
}

}  // namespace

int Animation(const uint8_t* data, size_t size) {
    // This result is dropped; the value returned is the clip pass's alone.
    InFreshApp([&] { PlayController(engine::AnimatorController::Parse(Text(data, size), "Fuzz.json")); });
    return InFreshApp([&] {
        auto document = engine::JsonDocument::Parse(Text(data, size), "Fuzz.json");
        PlayClip(std::make_shared<engine::AnimationClip>(
            engine::AnimationClip::FromJson(document.Root(), "Fuzz")));
    });
}

}  // namespace fuzz
