/*
 * Plays short clips through whole app frames and checks which animation events fire, how often and
 * in what order. An EventRecorder notes the calls, while the arm's height works as a clock: by
 * default ArmClip moves it from 0 to 1 over the clip, so it reads as the share of the clip played.
 * A controller or clip is put in place first, and time then passes only in Frame or Run. Three
 * tests use a ClipPlayer, which needs no controller; the others go through the Animator.
 */
#include "AnimationFixture.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace engine::animtest;

namespace {

using Calls = std::vector<std::string>;

struct EventCase {
    const char* name;
    float length;
    bool loop;
    std::vector<AnimationEvent> events;
    float speed;
    float dt;
    int frames;
    Calls expected;
};

// Landing exactly on the end of a loop fires its last event and also the next loop's event at 0:
// twelve frames of 0.125 s make three loops of 0.5 s, hence three pairs and a seventh call, Begin.
// At speed 1.5, nine frames of 0.1 s cover 1.35 s, so the second loop gets past 0.25 but not to
// 0.5.
TEST_F(AnimationTest, EveryPassedEventFiresOnce) {
    const EventCase cases[] = {
        {"first and last frame of a one-shot",
         1,
         false,
         {{0, "Begin"}, {1, "End"}},
         1,
         0.125f,
         12,
         {"Begin", "End"}},
        {"first and last frame across loops (1.5 s of a 0.5 s loop)",
         0.5f,
         true,
         {{0, "Begin"}, {0.5f, "End"}},
         1,
         0.125f,
         12,
         {"Begin", "End", "Begin", "End", "Begin", "End", "Begin"}},
        {"speed 1.5 (1.35 s of a 1 s loop)",
         1,
         true,
         {{0, "Begin"}, {0.25f, "Mid"}, {0.5f, "Hit"}, {1, "End"}},
         1.5f,
         0.1f,
         9,
         {"Begin", "Mid", "Hit", "End", "Begin", "Mid"}},
        {"one long frame over three loops",
         0.1f,
         true,
         {{0.02f, "Mid"}, {0.05f, "Hit"}},
         1,
         0.3f,
         1,
         {"Mid", "Hit", "Mid", "Hit", "Mid", "Hit"}},
        {"one long frame over a whole one-shot, then nothing",
         0.2f,
         false,
         {{0, "Begin"}, {0.1f, "Mid"}, {0.2f, "End"}},
         1,
         0.3f,
         4,
         {"Begin", "Mid", "End"}},
        {"events sharing a time all fire",
         1,
         false,
         {{0.5f, "Hit"}, {0.5f, "Mid"}},
         1,
         0.25f,
         8,
         {"Hit", "Mid"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the rows, so calls and speed would carry over; the new controller
        // from PlayOnly starts its clip at 0.
        recorder.calls.clear();
        PlayOnly(ArmClip(c.length, c.loop, c.events));
        animator.speed = c.speed;
        Run(c.frames, c.dt);
        EXPECT_EQ(recorder.calls, c.expected);
    }
}

// A clip or a speed set in code is not checked as data is: a step over very many loops fires the
// events of its last kMaxLoopsPerStep loops (plus the one it ends in) and the pose stays a pose.
TEST_F(AnimationTest, AStepOverCountlessLoopsFiresOnlyTheLastOnes) {
    // A frame of 1/60 s covers about 16.7 million loops of a nanosecond. In the last row the count
    // is past 1e45, more than a float can hold.
    struct Case {
        const char* name;
        float length;
        float speed;
    } cases[] = {
        {"a loop of a nanosecond", 1e-9f, 1},
        {"a speed of 1e30", 1, 1e30f},
        {"a loop of a nanosecond at the largest speed", 1e-9f, std::numeric_limits<float>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        PlayOnly(ArmClip(c.length, true, {{0, "Begin"}}));
        animator.speed = c.speed;
        Run(3, 1.0f / 60);
        // With one event per loop, the calls count loops: three frames give at least three, and at
        // most kMaxLoopsPerStep + 1 per frame.
        EXPECT_GE(recorder.calls.size(), 3u);
        EXPECT_LE(recorder.calls.size(), 3u * (kMaxLoopsPerStep + 1));
        EXPECT_TRUE(std::isfinite(ArmY()));
    }
}

TEST_F(AnimationTest, AClipPlayerOnANanosecondLoopFiresOnlyTheLastLoops) {
    auto& player = rig.Add<ClipPlayer>();
    player.clip = ArmClip(1e-9f, true, {{0, "Begin"}});
    animator.SetController(nullptr);
    player.Play();
    Run(2, 1.0f / 60);
    EXPECT_GE(recorder.calls.size(), 2u);
    EXPECT_LE(recorder.calls.size(), 2u * (kMaxLoopsPerStep + 1) + 1);
    EXPECT_TRUE(std::isfinite(ArmY()));
}

// With a length of 0, ArmClip puts both keys at time 0, y = 2 and y = 3; the first must win.
TEST_F(AnimationTest, AClipOfNoLengthHoldsItsFirstPose) {
    PlayOnly(ArmClip(0, true, {{0, "Begin"}}, 2, 3));
    Run(2, 1.0f / 60);
    EXPECT_FLOAT_EQ(ArmY(), 2);
}

TEST_F(AnimationTest, EventsOfBothStatesFireDuringACrossFade) {
    Use(R"({ "parameters": { "go": "trigger" },
      "clips": { "A": { "length": 1, "loop": true, "events": [ { "time": 0.5, "method": "Mid" } ] },
                 "B": { "length": 1, "loop": true, "events": [ { "time": 0, "method": "Begin" } ] } },
      "layers": [ { "default": "A", "states": { "A": { "clip": "A" }, "B": { "clip": "B" } },
        "transitions": [ { "from": "A", "to": "B", "conditions": [["go", "If"]], "duration": 1 } ] } ] })");
    // A is at 0.25 s when the trigger is set and at 0.375 s when the fade begins. Two more frames
    // bring it to 0.625 s, well inside the fade, so the state being left still passes its event at
    // 0.5 s.
    app.Frame(0.25f);
    animator.SetTrigger("go");
    app.Frame(0.125f);  // the fade starts at A's 0.375
    Run(2, 0.125f);     // B begins; A goes on past 0.5
    EXPECT_EQ(recorder.calls, (Calls{"Begin", "Mid"}));
}

TEST_F(AnimationTest, PlayAtANormalisedTime) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer& layer = controller->AddLayer("Base");
    layer.AddState("Idle", ArmClip(1, true, {}, 5, 5));
    layer.AddState("SpecAnim", ArmClip(2, false, {{0.5f, "Mid"}, {1.5f, "Hit"}}));
    animator.SetController(controller);
    app.Frame(0.25f);

    // The start is a share of the clip: 0.5 of 2 s is 1 s. The state changes at once, before the
    // next frame.
    animator.Play("SpecAnim", 0, 0.5f);
    EXPECT_EQ(animator.GetCurrentStateName(), "SpecAnim");
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 0.625f);      // (1 s + 0.25 s) of 2 s
    EXPECT_TRUE(recorder.calls.empty());  // the event at 0.5 s lies before the start

    animator.Play("SpecAnim");  // already playing: goes on
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 0.75f);
    EXPECT_EQ(recorder.calls, Calls{"Hit"});

    // A given time restarts even the state already playing: 0.25 of 2 s is 0.5 s, and the frame
    // takes it to 0.75 s, or 0.375 of the clip.
    animator.Play("SpecAnim", -1, 0.25f);  // exactly at an event: it fires
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 0.375f);
    EXPECT_EQ(recorder.calls, (Calls{"Hit", "Mid"}));

    animator.Play("Idle");
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 5);
}

TEST_F(AnimationTest, UnknownNamesAreIgnoredAndLoggedOnce) {
    LogCapture log;
    PlayOnly(ArmClip(0.5f, true, {{0.1f, "Nobody"}, {0.2f, "Hit"}}));
    animator.Play("Missing");
    animator.Play("Missing");
    animator.SetBool("Missing", true);
    Run(8, 0.125f);  // two loops
    EXPECT_EQ(recorder.calls, (Calls{"Hit", "Hit"}));
    int nobody = 0, play = 0, param = 0;
    // Play and SetBool were both given 'Missing', so a line counts as Play's only if it names Play
    // too.
    for (const std::string& line : log.Lines()) {
        nobody += line.find("'Nobody'") != std::string::npos;
        play += line.find("'Missing'") != std::string::npos && line.find("Play") != std::string::npos;
        param += line.find("SetBool") != std::string::npos;
    }
    EXPECT_EQ(nobody, 1);
    EXPECT_EQ(play, 1);
    EXPECT_EQ(param, 1);
}

// Its Hit shares a name with the recorder's on the same node, and one event calls both.
// DestroyImmediate takes the animator away while it is still firing.
struct SelfDestroyer : Behaviour {
    void Hit() { Node::DestroyImmediate(*node().Get<Animator>()); }
    static void Methods(MethodTable<SelfDestroyer>& t) { t.Add("Hit", &SelfDestroyer::Hit); }
};

TEST_F(AnimationTest, AnEventMayDestroyItsAnimator) {
    BehaviourTypes::Register<SelfDestroyer>("SelfDestroyer");
    rig.Add<SelfDestroyer>();
    PlayOnly(ArmClip(0.1f, true, {{0.01f, "Hit"}, {0.02f, "End"}}));
    // This step covers three loops of 0.1 s, so End and two more loops were still due when Hit
    // removed the animator. The fixture's `animator` must not be used from here on; the test asks
    // the rig instead.
    app.Frame(0.3f);
    EXPECT_EQ(recorder.calls, Calls{"Hit"});  // firing stops with the animator
    EXPECT_EQ(rig.Get<Animator>(), nullptr);
    app.Frame(0.1f);
    EXPECT_EQ(app.Get<Animation>().Count(), 0u);
}

TEST_F(AnimationTest, OnlyEnabledAnimatorsOnActiveNodesAdvance) {
    PlayOnly(ArmClip(1, false));
    animator.SetEnabled(false);
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 0);
    animator.SetEnabled(true);
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 0.25f);
    rig.SetActive(false);
    // A frame on an inactive rig neither advances nor resets the clip: it waits at 0.25 s, and the
    // next active frame makes it 0.5 s.
    app.Frame(0.25f);
    rig.SetActive(true);
    app.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmY(), 0.5f);
}

TEST_F(AnimationTest, ClipPlayerPlaysItsDefaultClipOnStart) {
    // The path "Arm" is looked up below the player's own node, so this child moves and not the
    // rig's arm.
    Node& screen = Node::Create("Hit");
    Node& image = Node::Create("Arm", &screen);
    EventRecorder& events = screen.Add<EventRecorder>();
    ClipPlayer& player = screen.Add<ClipPlayer>();
    player.clip = ArmClip(0.5f, false, {{0, "Begin"}, {0.5f, "End"}});
    Run(3, 0.125f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FLOAT_EQ(image.LocalPosition().y, 0.75f);
    Run(3, 0.125f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(image.LocalPosition().y, 1);
    EXPECT_EQ(events.calls, (Calls{"Begin", "End"}));

    player.Play();  // again, from the start
    app.Frame(0.125f);
    EXPECT_FLOAT_EQ(image.LocalPosition().y, 0.25f);
    EXPECT_EQ(events.calls, (Calls{"Begin", "End", "Begin"}));
}

// A flash shown through the opacity of its canvas group: the clip fades the group, and a node of the
// clip without a group is left alone.
TEST_F(AnimationTest, AClipFadesTheCanvasGroupOfItsNode) {
    Node& screen = Node::Create("Flash");
    CanvasGroup& group = screen.Add<CanvasGroup>();
    group.alpha = 0;
    Node& bare = Node::Create("Bare", &screen);
    ClipPlayer& player = screen.Add<ClipPlayer>();
    // The empty path stands for the player's own node. Bare gets the same fade but has no group to
    // take it, and none may be added.
    auto clip = std::make_shared<AnimationClip>(
        AnimationClip::FromJson(JsonDocument::Parse(R"({ "length": 0.5, "tracks": [
          { "path": "", "alpha": [[0, 1], [0.5, 0]] },
          { "path": "Bare", "alpha": [[0, 1], [0.5, 0]] } ] })",
                                                    "Flash.json")
                                    .Root(),
                                "Flash"));
    player.clip = clip;
    Run(2, 0.125f);  // played from the first frame: half way
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    Run(3, 0.125f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(group.alpha, 0);
    EXPECT_EQ(bare.Get<CanvasGroup>(), nullptr);

    player.Play();  // a second hit shows it again from full
    // 0.125 s is a quarter of the way from 1 to 0, hence 0.75.
    app.Frame(0.125f);
    EXPECT_FLOAT_EQ(group.alpha, 0.75f);
}

}  // namespace
