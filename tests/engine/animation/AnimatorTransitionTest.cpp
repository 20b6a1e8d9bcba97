/*
 * Drives an animator through small JSON controllers frame by frame and checks which state it is in
 * and where it puts the arm. The first test is a table of steps: a step may change parameters,
 * then runs some frames and names the state expected after them. The other tests follow
 * cross-fades, a cut into a fade, a looped exit time, speed factors, a change of controller and a
 * channel that is no longer animated. Parameters are set between frames and take effect in the
 * next one, so the expected values depend on the exact number of frames run.
 */
#include <functional>

#include "AnimationFixture.h"

using namespace engine;
using namespace engine::animtest;

namespace {

// Idle and Move loop for a second; Attack is a one-shot of half a second.
const char* kController = R"({
  "parameters": { "isMove": "bool", "Attack": "trigger", "dirX": "float", "Count": "int" },
  "clips": {
    "Idle":   { "length": 1, "loop": true, "tracks": [ { "path": "Arm", "position": [[0, [0, 0, 0]]] } ] },
    "Move":   { "length": 1, "loop": true, "tracks": [ { "path": "Arm", "position": [[0, [0, 1, 0]]] } ] },
    "Attack": { "length": 0.5, "tracks": [ { "path": "Arm", "position": [[0, [0, 2, 0]]] } ] },
    "Side":   { "length": 1, "loop": true }
  },
  "layers": [ { "name": "Base", "default": "Idle",
    "states": { "Idle": { "clip": "Idle" }, "Move": { "clip": "Move" }, "Attack": { "clip": "Attack" },
                "Side": { "clip": "Side" } },
    "transitions": [
      { "from": "*", "to": "Attack", "conditions": [["Attack", "If"]] },
      { "from": "Idle", "to": "Move", "conditions": [["isMove", "If"]] },
      { "from": "Move", "to": "Idle", "conditions": [["isMove", "IfNot"]], "duration": 0.25 },
      { "from": "Attack", "to": "Idle", "exitTime": 1 },
      { "from": "Idle", "to": "Side", "conditions": [["dirX", "Greater", 0.5], ["Count", "Equals", 3]] },
      { "from": "Side", "to": "Idle", "conditions": [["dirX", "Less", -0.5]] },
      { "from": "Side", "to": "Idle", "conditions": [["Count", "NotEqual", 3]] }
    ] } ]
})";

// Attack's half second is four of these frames and the quarter-second fade is two. With a step
// such as 0.1 the sums would be rounded, and a state could change a frame early or late.
constexpr float kDt = 0.125f;  // exact in binary, so exit times fall on frame boundaries

struct Step {
    std::function<void(Animator&)> act;  // before the frames
    int frames;
    const char* state;  // after them
};

// The steps run in order on one animator, so each starts from the state and parameters the last
// one left. A flag or number stays as set until a later step changes it.
struct TransitionCase {
    const char* name;
    std::vector<Step> steps;
};

// The animator reports the state it is going to as soon as a fade begins. That is why the first
// case reads Idle one frame after the flag is cleared, with the 0.25 s fade from Move still to
// run.
TEST_F(AnimationTest, TransitionsOnFlagsTriggersNumbersAndExitTime) {
    auto none = [](Animator&) {};
    const TransitionCase cases[] = {
        {"a flag moves, clearing it returns",
         {{[](Animator& a) { a.SetBool("isMove", true); }, 1, "Move"},
          {none, 5, "Move"},
          {[](Animator& a) { a.SetBool("isMove", false); }, 1, "Idle"}}},
        {"a trigger plays the one-shot, exit time returns after its length",
         {{[](Animator& a) { a.SetTrigger("Attack"); }, 1, "Attack"},
          {none, 3, "Attack"},  // 0.375 s of 0.5
          {none, 1, "Idle"},
          {none, 1, "Idle"},  // consumed: it does not fire again
          {none, 7, "Idle"}}},
        {"a trigger reset before the frame does nothing",
         {{[](Animator& a) {
               // Both calls fall between two frames, so the transition from any state never sees
               // the trigger raised.
               a.SetTrigger("Attack");
               a.ResetTrigger("Attack");
           },
           3, "Idle"}}},
        {"a trigger raised where no transition takes it waits for one",
         {{[](Animator& a) { a.SetTrigger("Attack"); }, 1, "Attack"},
          {[](Animator& a) { a.SetTrigger("Attack"); }, 4, "Idle"},  // Attack does not re-enter itself
          {none, 1, "Attack"}}},                                     // from Idle it fires
        {"every condition must hold",
         {{[](Animator& a) { a.SetFloat("dirX", 0.75f); }, 2, "Idle"},
          {[](Animator& a) { a.SetInteger("Count", 3); }, 1, "Side"},
          {[](Animator& a) { a.SetFloat("dirX", 0); }, 2, "Side"},
          {[](Animator& a) { a.SetInteger("Count", 2); }, 1, "Idle"}}},
        {"a threshold is strict",
         {{[](Animator& a) {
               // With Count met, only dirX can hold the transition back: 0.5 is not greater than
               // 0.5.
               a.SetFloat("dirX", 0.5f);
               a.SetInteger("Count", 3);
           },
           2, "Idle"}}},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the controller again puts the animator back in Idle. The case with the waiting
        // trigger ends in Attack, and the next one expects Idle only two frames later, too soon
        // for Attack to have run out.
        Use(kController);
        // Frames since the case began, not since the step, so a failure message points to one
        // moment of the case.
        int at = 0;
        for (const Step& step : c.steps) {
            step.act(animator);
            Run(step.frames, kDt);
            at += step.frames;
            EXPECT_EQ(animator.GetCurrentStateName(), step.state) << "after frame " << at;
        }
    }
}

// Each clip holds the arm at one constant height, 0 in Idle and 1 in Move, so the height shows
// directly how much of each state is blended in.
TEST_F(AnimationTest, PoseFollowsTheStateAndCrossFadesOverTheDuration) {
    Use(kController);
    app.Frame(kDt);
    EXPECT_FLOAT_EQ(ArmY(), 0);
    animator.SetBool("isMove", true);
    app.Frame(kDt);
    EXPECT_FLOAT_EQ(ArmY(), 1);  // no duration: at once
    animator.SetBool("isMove", false);
    app.Frame(kDt);  // the fade begins from Move
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(ArmY(), 1);
    app.Frame(kDt);
    EXPECT_FLOAT_EQ(ArmY(), 0.5f);  // half of 0.25 s
    // The second 0.125 s fills the 0.25 s, so the fade ends within this frame and Move has no
    // share left.
    app.Frame(kDt);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(ArmY(), 0);
}

// A transition from any state is taken even while another one is fading. It has no duration, so
// the fade is dropped at once and the arm stands at Attack's 2, with no share of Move's 1 or
// Idle's 0.
TEST_F(AnimationTest, AnyStateTransitionCutsIntoACrossFade) {
    Use(kController);
    animator.SetBool("isMove", true);
    app.Frame(kDt);
    animator.SetBool("isMove", false);
    app.Frame(kDt);
    // Without a fade under way, the rest would only repeat the plain trigger case.
    ASSERT_TRUE(animator.IsInTransition());
    animator.SetTrigger("Attack");
    app.Frame(kDt);
    EXPECT_EQ(animator.GetCurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(ArmY(), 2);
}

// On a looping state an exit time of 0.5 is a point met once in each loop, at 0.5 s, 1.5 s and so
// on. A condition that becomes true in between has to wait for the next one.
TEST_F(AnimationTest, ExitTimeBelowOneComesRoundEveryLoop) {
    Use(R"({ "parameters": { "go": "bool" },
      "clips": { "Loop": { "length": 1, "loop": true }, "Next": { "length": 1, "loop": true } },
      "layers": [ { "default": "Loop", "states": { "Loop": { "clip": "Loop" }, "Next": { "clip": "Next" } },
        "transitions": [ { "from": "Loop", "to": "Next", "exitTime": 0.5, "conditions": [["go", "If"]] } ] } ] })");
    Run(6, kDt);  // 0.75 of the first loop: the exit point has passed with the flag down
    animator.SetBool("go", true);
    Run(5, kDt);  // up to 1.375: not yet round again
    EXPECT_EQ(animator.GetCurrentStateName(), "Loop");
    app.Frame(kDt);  // 1.5
    EXPECT_EQ(animator.GetCurrentStateName(), "Next");
}

// The clip raises the arm from 0 to 1 in one second, so the arm's height reads back the state's
// time in seconds.
TEST_F(AnimationTest, SpeedParameterAndAnimatorSpeedScaleTheState) {
    // The layer names no default, so it starts in its one state. The test never sets rate, which
    // keeps its default of 2.
    Use(R"({ "parameters": { "rate": { "type": "float", "default": 2 } },
      "clips": { "Once": { "length": 1, "tracks": [ { "path": "Arm", "position": [[0, [0,0,0]], [1, [0,1,0]]] } ] } },
      "layers": [ { "states": { "Once": { "clip": "Once", "speed": 0.5, "speedParameter": "rate" } } } ] })");
    animator.speed = 0.5f;
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 0.125f);  // 0.25 s × 0.5 × 0.5 × 2
    // A speed of zero holds the state's time where it is: the pose stays at 0.125 and does not go
    // back to the start.
    animator.speed = 0;
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 0.125f);
}

TEST_F(AnimationTest, AControllerSetInPlaceOfAnotherReadsItsOwnParameters) {
    // The animator finds each condition's parameter once per controller: after the switch the
    // condition's "go" is the second parameter, where the first controller's first condition read the
    // first ("ahead" now).
    Use(kController);
    // The first controller has to take a transition before the switch, so that a parameter lookup
    // made for it exists and could be wrongly reused.
    animator.SetTrigger("Attack");
    app.Frame(kDt);
    ASSERT_EQ(animator.GetCurrentStateName(), "Attack");
    Use(R"({ "parameters": { "ahead": "bool", "go": "bool" },
      "clips": { "A": { "length": 1, "loop": true }, "B": { "length": 1, "loop": true } },
      "layers": [ { "default": "A", "states": { "A": { "clip": "A" }, "B": { "clip": "B" } },
        "transitions": [ { "from": "A", "to": "B", "conditions": [["go", "If"]] } ] } ] })");
    // Only the wrong flag is up. A lookup left over from the first controller would read it and go
    // to B.
    animator.SetBool("ahead", true);
    Run(2, kDt);
    EXPECT_EQ(animator.GetCurrentStateName(), "A");
    animator.SetBool("go", true);
    app.Frame(kDt);
    EXPECT_EQ(animator.GetCurrentStateName(), "B");
}

}  // namespace

TEST_F(AnimationTest, ChannelsOfAStateLeftBehindAreNoLongerPosed) {
    // Grow poses the arm's scale and place, Still only its place: once in Still, the scale is the
    // arm's own again, whatever the animator posed before.
    Use(R"({ "parameters": { "still": "bool" },
      "clips": { "Grow": { "length": 1, "loop": true, "tracks": [ { "path": "Arm",
                   "position": [[0, [0, 2, 0]]], "scale": [[0, [3, 3, 3]]] } ] },
                 "Still": { "length": 1, "loop": true, "tracks": [ { "path": "Arm", "position": [[0, [0, 1, 0]]] } ] } },
      "layers": [ { "default": "Grow", "states": { "Grow": { "clip": "Grow" }, "Still": { "clip": "Still" } },
        "transitions": [ { "from": "Grow", "to": "Still", "conditions": [["still", "If"]] } ] } ] })");
    Run(2, kDt);
    EXPECT_FLOAT_EQ(arm.LocalScale().x, 3);
    animator.SetBool("still", true);
    app.Frame(kDt);
    // Set after the frame that enters Still, so only frames spent in Still follow. An animator
    // that went on writing the scale would overwrite the 1 in them.
    arm.SetLocalScale(Vec3(1));
    Run(2, kDt);
    EXPECT_FLOAT_EQ(arm.LocalScale().x, 1);
    // The channel that both clips have must still be posed, with Still's 1 and not Grow's 2.
    EXPECT_FLOAT_EQ(ArmY(), 1);
}
