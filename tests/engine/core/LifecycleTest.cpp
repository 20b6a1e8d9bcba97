/*
 * Checks when the engine calls a behaviour's hooks: on loading a scene, on activation, on
 * destroying and within a frame. Behaviours and a test module write the hooks they get into a
 * shared journal, and the tests compare the order of its entries or count them. The Lifecycle
 * fixture registers the scenes Boot and Level for its tests, while the Frame tests put their nodes
 * straight into a fresh App. The journal outlives each App, so it has to be cleared before the
 * part a test wants to look at.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Writes every hook it sees, and looks up its partner in Awake the way scene objects do.
struct Noter : Behaviour {
    std::string Label() const { return node().Name(); }
    void Awake() override { journal.push_back(Label() + ".Awake"); }
    void OnEnable() override { journal.push_back(Label() + ".OnEnable"); }
    void Start() override { journal.push_back(Label() + ".Start"); }
    void Update() override { journal.push_back(Label() + ".Update"); }
    void LateUpdate() override { journal.push_back(Label() + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(Label() + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(Label() + ".OnDestroy"); }
};

// Keeps itself across loads when it starts, like the UI object.
struct Survivor : Noter {
    // The base call writes the journal entry; then the node moves to the persistent scene. Until a
    // frame has run this Start, ui is still an ordinary root of Boot.
    void Start() override {
        Noter::Start();
        App::Current().Scenes().DontDestroyOnLoad(node());
    }
};

struct Lifecycle : ::testing::Test {
    App app;
    void SetUp() override {
        journal.clear();
        auto& scenes = app.Scenes();
        // The place in this list is the build index: Boot is 0, Level is 1, and 2 is already out
        // of range.
        scenes.SetBuildList({"Boot", "Level"});
        // The builder runs when the scene is loaded, not here, so the journal stays empty until
        // then.
        scenes.Register("Boot", [](Scene&) {
            Node::Create("ui").Add<Survivor>();
            Node& a = Node::Create("a");
            a.Add<Noter>();
            Node::Create("b", &a).Add<Noter>();
        });
        scenes.Register("Level", [](Scene&) { Node::Create("c").Add<Noter>(); });
    }
    size_t Count(const std::string& entry) { return std::count(journal.begin(), journal.end(), entry); }
    // A missing entry gives journal.size(), a place after all the others. A check that one entry
    // comes before another therefore fails when the first is missing, but not when only the second
    // is; Count can settle that.
    size_t IndexOf(const std::string& entry) {
        return std::find(journal.begin(), journal.end(), entry) - journal.begin();
    }
};

TEST_F(Lifecycle, EveryAwakeOfANewSceneComesBeforeAnyStartAndStartBeforeUpdate) {
    app.Scenes().LoadScene("Boot");
    EXPECT_TRUE(journal.empty());  // applied at the start of the next frame
    app.Frame(0.02f);
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "Boot");
    EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), 0);
    // As b is a child of a, the order is checked for nested nodes as well as for roots.
    for (const char* who : {"ui", "a", "b"}) {
        EXPECT_LT(IndexOf(std::string(who) + ".Awake"), IndexOf("ui.Start")) << who;
        EXPECT_LT(IndexOf(std::string(who) + ".Start"), IndexOf("ui.Update")) << who;
        EXPECT_EQ(Count(std::string(who) + ".Update"), 1u) << who;
    }
}

TEST_F(Lifecycle, LoadByIndexDestroysTheOldSceneAndKeepsSurvivorsStartedOnce) {
    app.Scenes().LoadNow("Boot");
    // Only the Start in this frame moves ui to the persistent scene, where the next line looks for
    // it.
    app.Frame(0.02f);
    // Held as a Ref because the test asks after the load whether the node still exists; a plain
    // pointer would stay non-null either way.
    Ref<Node> ui(app.Scenes().PersistentScene().Find("ui"));
    ASSERT_TRUE(ui);
    // From here on the journal covers the second load alone, so an entry for ui.Awake or ui.Start
    // would mean that the survivor had been woken or started twice.
    journal.clear();

    app.Scenes().LoadScene(1);
    app.Frame(0.02f);
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "Level");
    EXPECT_TRUE(ui);
    EXPECT_EQ(Count("a.OnDestroy") + Count("b.OnDestroy"), 2u);
    EXPECT_LT(IndexOf("b.OnDestroy"), IndexOf("c.Awake"));  // the old scene goes before the new one wakes
    EXPECT_EQ(Count("ui.Start"), 0u);
    EXPECT_EQ(Count("ui.Awake"), 0u);
    EXPECT_EQ(Count("ui.Update"), 1u);
    EXPECT_EQ(Count("c.Start"), 1u);
    EXPECT_EQ(app.Scenes().ActiveScene().Find("a"), nullptr);
}

// Marks itself to survive in Awake, which takes its root out of the scene that is waking.
struct EarlySurvivor : Noter {
    void Awake() override {
        Noter::Awake();
        App::Current().Scenes().DontDestroyOnLoad(node());
    }
};

// Moving early out shortens the scene's list of roots while it is being woken. A walk that simply
// counted on would miss a node: with early gone from place 0, next slips from 1 to 0, and place 1
// is past the end.
TEST_F(Lifecycle, ARootLeavingTheSceneInAwakeDoesNotKeepTheNextOneAsleep) {
    app.Scenes().Register("Early", [](Scene&) {
        Node::Create("early").Add<EarlySurvivor>();
        Node::Create("next").Add<Noter>();
    });
    // LoadNow wakes the scene before it returns, so the checks need no frame.
    app.Scenes().LoadNow("Early");
    EXPECT_EQ(Count("early.Awake"), 1u);
    EXPECT_EQ(Count("next.Awake"), 1u);
    EXPECT_NE(app.Scenes().PersistentScene().Find("early"), nullptr);
}

TEST_F(Lifecycle, ABadLoadRequestIsRefusedAndAFailedBuildKeepsTheOldScene) {
    app.Scenes().LoadNow("Boot");
    // LoadScene puts the load itself off to the next frame but checks the request at once, so the
    // error reaches the caller.
    EXPECT_THROW(app.Scenes().LoadScene("../Level"), SceneError);
    EXPECT_THROW(app.Scenes().LoadScene(2), SceneError);
    EXPECT_THROW(app.Scenes().LoadNow("Missing"), SceneError);
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "Boot");
    // The path reaches a child, so this shows that the old scene still has its tree and not just
    // its name.
    EXPECT_NE(app.Scenes().ActiveScene().Find("a/b"), nullptr);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheFrameEndAndUnloadDestroysEverything) {
    app.Scenes().LoadNow("Boot");
    app.Frame(0.02f);
    journal.clear();
    Node* a = app.Scenes().ActiveScene().Find("a");
    struct Killer : Behaviour {
        Node* victim = nullptr;
        void Update() override {
            if (victim) Node::Destroy(*victim);
            // Forgotten after one request: the node is gone by the next frame, and the pointer
            // would be left dangling.
            victim = nullptr;
        }
    };
    Node::Create("killer").Add<Killer>().victim = a;
    app.Frame(0.02f);
    // a and b still update in the frame of the request; they go after LateUpdate.
    EXPECT_LT(IndexOf("b.LateUpdate"), IndexOf("b.OnDestroy"));
    EXPECT_LT(IndexOf("b.OnDisable"), IndexOf("b.OnDestroy"));
    EXPECT_EQ(app.Scenes().ActiveScene().Find("a"), nullptr);

    journal.clear();
    // Since the first frame ui has lived in the persistent scene, so unloading everything has to
    // reach that scene too.
    app.Scenes().UnloadAll();
    EXPECT_EQ(Count("ui.OnDestroy"), 1u);
}

TEST_F(Lifecycle, ActivationInTheHierarchyCallsEnableAndDisable) {
    app.Scenes().LoadNow("Boot");
    app.Frame(0.02f);
    Node& a = *app.Scenes().ActiveScene().Find("a");
    Node& b = *a.Find("b");
    journal.clear();
    // The hooks run inside this call, parent first, with no frame in between. The child gets its
    // OnDisable although only the parent was switched off.
    a.SetActive(false);
    EXPECT_FALSE(b.ActiveInHierarchy());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
    app.Frame(0.02f);
    EXPECT_EQ(Count("b.Update"), 0u);
    journal.clear();
    b.SetParent(nullptr);  // out from under the inactive parent: it wakes
    // Only OnEnable comes, as b has been awake before and Awake is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.OnEnable"}));
    b.Get<Noter>()->SetEnabled(false);
    EXPECT_EQ(journal.back(), "b.OnDisable");
}

// Runs the frame's hooks into the journal, to check their order.
struct Stepper : Module {
    void FixedStep(float) override { journal.push_back("module.FixedStep"); }
    void AfterFixedStep() override { journal.push_back("module.Triggers"); }
    void Animate(float) override { journal.push_back("module.Animate"); }
    void Late(float) override { journal.push_back("module.Late"); }
    void EndOfFrame() override { journal.push_back("module.EndOfFrame"); }
};

struct Looper : Behaviour {
    // Numbers the routine's steps and ends it: the steps 0 and 1 return true, then step 2 brings
    // the count to 3 and returns false.
    int resumed = 0;
    void FixedUpdate() override { journal.push_back("FixedUpdate"); }
    void Start() override {
        // The boot's routine: one step now, the next one frame later.
        App::Current().StartRoutine(*this, [this] {
            journal.push_back("routine." + std::to_string(resumed));
            return ++resumed < 3;
        });
    }
    void Update() override { journal.push_back("Update"); }
    void LateUpdate() override { journal.push_back("LateUpdate"); }
};

TEST(Frame, RunsInTheEngineOrderWithRoutinesOncePerFrame) {
    App app;
    journal.clear();
    // The result is not used, but asking for the module is what puts it into the app; without this
    // call its entries would be missing below.
    app.Get<Stepper>();
    Node::Create("loop").Add<Looper>();
    app.Frame(0.02f);  // Start: routine.0 runs now, waits for the next frame
    // There is no FixedUpdate in the first frame, because the fixed step comes before the
    // behaviour has started.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"module.FixedStep", "module.Triggers", "routine.0", "Update",
                                        "module.Animate", "LateUpdate", "module.Late", "module.EndOfFrame"}));
    journal.clear();
    app.Frame(0.02f);
    // From the second frame on the routine resumes between Update and the module's Animate,
    // whereas its first step ran inside Start and so ahead of Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"FixedUpdate", "module.FixedStep", "module.Triggers",
                                                 "Update", "routine.1", "module.Animate", "LateUpdate",
                                                 "module.Late", "module.EndOfFrame"}));
    // Runs routine.2, the last step. Its entries are cleared so that the next frame can be looked
    // at alone.
    app.Frame(0.02f);
    journal.clear();
    app.Frame(0.02f);  // routine.2 returned false: it has ended
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "routine.3"), 0);
}

TEST(Frame, ARoutineKeepsTheStateItCarriesFromStepToStep) {
    App app;
    Behaviour& owner = Node::Create("owner").Add<Behaviour>();
    std::vector<int> seen;
    // The count lives in the function object itself, so the app has to call the same object at
    // each step; a fresh copy each time would note 0 again and again. Once 3 is noted the count
    // becomes 4 and the routine ends.
    app.StartRoutine(owner, [&seen, count = 0]() mutable {
        seen.push_back(count);
        return ++count < 4;
    });
    app.Frame(0.02f);
    app.Frame(0.02f);
    app.Frame(0.02f);
    app.Frame(0.02f);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Frame, ClampsALongStallAndScalesFixedSteps) {
    App app;
    journal.clear();
    app.Get<Stepper>();
    // A frame of 5 s is cut to 1/3 s of game time. Divided by 0.02 that is 16.67, so 16 whole
    // steps run.
    app.Frame(5.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), app.maximumDeltaTime);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 5.0f);  // real time is not clamped
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "module.FixedStep"), 16);  // 1/3 s of 0.02 s steps

    journal.clear();
    // Half speed turns the 0.04 s frame into 0.02 s of game time, which is one fixed step; steps
    // that followed real time would come to two.
    Time::SetTimeScale(0.5f);
    app.Frame(0.04f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "module.FixedStep"), 1);
    // Counts only the two frames of this App. The functions of Time are static, yet frames run by
    // earlier tests do not add to it.
    EXPECT_EQ(Time::FrameCount(), 2);
}

}  // namespace
