#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/App.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Node.h"

namespace engine::animtest {

/// Writes down which of its methods animation events called, in order.
struct EventRecorder : Behaviour {
    std::vector<std::string> calls;
    void Begin() { calls.push_back("Begin"); }
    void Mid() { calls.push_back("Mid"); }
    void Hit() { calls.push_back("Hit"); }
    void End() { calls.push_back("End"); }
    static void Methods(MethodTable<EventRecorder>& t) {
        t.Add("Begin", &EventRecorder::Begin);
        t.Add("Mid", &EventRecorder::Mid);
        t.Add("Hit", &EventRecorder::Hit);
        t.Add("End", &EventRecorder::End);
    }
};

/// A clip moving "Arm" from y = `from` to y = `to` over `length` seconds, with events.
inline std::shared_ptr<AnimationClip> ArmClip(float length, bool loop,
                                              std::vector<AnimationEvent> events = {}, float from = 0,
                                              float to = 1) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    clip->events = std::move(events);
    clip->tracks.push_back({"Arm", {{0, Vec3(0, from, 0)}, {length, Vec3(0, to, 0)}}, {}, {}, {}});
    return clip;
}

/// An app with a rig node carrying an animator and an event recorder, and the rig's "Arm" child.
struct AnimationTest : ::testing::Test {
    App app;
    Node& rig = Node::Create("Rig");
    Node& arm = Node::Create("Arm", &rig);
    Animator& animator = rig.Add<Animator>();
    EventRecorder& recorder = rig.Add<EventRecorder>();

    AnimationTest() { BehaviourTypes::Register<EventRecorder>("EventRecorder"); }

    /// A controller of one layer with one state "S" playing `clip`.
    void PlayOnly(std::shared_ptr<const AnimationClip> clip) {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddLayer("Base").AddState("S", std::move(clip));
        animator.SetController(controller);
    }
    void Use(const std::string& json) {
        animator.SetController(AnimatorController::Parse(json, "test.json"));
    }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) app.Frame(dt);
    }
    float ArmY() const { return arm.LocalPosition().y; }
};

}  // namespace engine::animtest
