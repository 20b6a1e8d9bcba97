/*
 * Checks what becomes of an exception thrown by a behaviour hook, a routine step or an event-list
 * call. A SceneError ends the call that threw it and leaves one log line, while a std::logic_error
 * comes out to the caller. The tests build nodes under a fresh App, drive them with Frame and read
 * the log through LogCapture. Failing keeps its switches and its record in statics, so a test sets
 * failIn and asBug before Live creates the behaviour and runs it through its life.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/EventList.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

// A behaviour whose hooks read a reference the scene never set.
struct Broken : Behaviour {
    Ref<Node> target;
    int updates = 0;
    void Start() override { (void)target->Name(); }
    void Update() override {
        // Counted before the read that throws, so the total shows how often the hook was entered
        // though it never finishes.
        ++updates;
        (void)target->Name();
    }
};

struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(SceneErrorTest, AMissingReferenceEndsOnlyItsOwnHook) {
    App app;
    LogCapture log;
    auto& broken = Node::Create("Broken").Add<Broken>();
    auto& counter = Node::Create("Counter").Add<Counter>();
    for (int i = 0; i < 3; ++i) app.Frame(0.02f);
    EXPECT_EQ(broken.updates, 3);
    EXPECT_EQ(counter.updates, 3);
    ASSERT_EQ(log.Lines().size(), 4u);  // the start and three updates, one line each
    // With a start position of 0, rfind can match only at the front, which makes this a prefix
    // test.
    EXPECT_EQ(log.Lines()[0].rfind("Broken: missing reference", 0), 0u) << log.Lines()[0];
}

TEST(SceneErrorTest, ARoutineWhoseStepFailsEnds) {
    App app;
    LogCapture log;
    auto& owner = Node::Create("Owner").Add<Counter>();
    int steps = 0;
    std::vector<int> empty;
    app.StartRoutine(owner, [&] {
        // The first call returns true and the routine goes on. The second throws inside At, so
        // neither true nor false comes back, and the remaining frames must not call it again.
        if (++steps == 2) return At(empty, 0) == 0;
        return true;
    });
    for (int i = 0; i < 4; ++i) app.Frame(0.02f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(log.Contains("Owner: index 0 is outside an array of 0"));
}

// Notes every hook it runs and fails in the one named by `failIn`, with a scene error or a bug.
struct Failing : Behaviour {
    static inline std::string failIn;
    static inline bool asBug = false;
    static inline std::vector<std::string> ran;
    void Run(const char* hook) {
        // Noted before the throw, so the failing hook is in the record too and ran can be compared
        // with the full list.
        ran.push_back(hook);
        if (failIn != hook) return;
        if (asBug) throw std::logic_error(std::string("bug in ") + hook);
        throw SceneError(std::string("broken in ") + hook);
    }
    void Awake() override { Run("Awake"); }
    void OnEnable() override { Run("OnEnable"); }
    void Start() override { Run("Start"); }
    void Update() override { Run("Update"); }
    void LateUpdate() override { Run("LateUpdate"); }
    void OnDisable() override { Run("OnDisable"); }
    void OnDestroy() override { Run("OnDestroy"); }
    void Call() { Run("Call"); }
    static void Methods(MethodTable<Failing>& t) { t.Add("Call", &Failing::Call); }
};

// One life of a Failing behaviour: woken, one frame, one event-list call, destroyed.
void Live(App& app) {
    Failing::ran.clear();
    Node& node = Node::Create("Failing");
    node.SetActive(false);
    Failing& failing = node.Add<Failing>();
    node.SetActive(true);
    app.Frame(0.02f);
    EventList list;
    list.Add(failing, "Call");
    list.Invoke();
    // Destroys within the call, so OnDisable and OnDestroy are in ran, or their exception is out,
    // before Live returns.
    Node::DestroyImmediate(node);
}

TEST(SceneErrorTest, ASceneErrorInAnyHookEndsThatHookAloneWithOneLine) {
    App app;
    LogCapture log;
    BehaviourTypes::Register<Failing>("Failing");
    // In the order Live reaches them: Call follows LateUpdate because the event list is invoked
    // after the frame.
    const std::vector<std::string> all = {"Awake",      "OnEnable", "Start",     "Update",
                                          "LateUpdate", "Call",     "OnDisable", "OnDestroy"};
    for (const std::string& hook : all) {
        SCOPED_TRACE(hook);
        log.Clear();
        Failing::failIn = hook;
        Failing::asBug = false;
        Live(app);
        EXPECT_EQ(Failing::ran, all) << "every other hook still ran";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "Failing: broken in " + hook);
    }
}

TEST(SceneErrorTest, ABugInAHookIsNotSwallowed) {
    App app;
    BehaviourTypes::Register<Failing>("Failing");
    // One hook for each way in: waking, the frame, the event list and destruction.
    for (const char* hook : {"Awake", "Update", "Call", "OnDestroy"}) {
        SCOPED_TRACE(hook);
        Failing::failIn = hook;
        Failing::asBug = true;
        EXPECT_THROW(Live(app), std::logic_error);
    }
    Failing::failIn.clear();
}

}  // namespace
