#include <gtest/gtest.h>

#include "engine/core/App.h"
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
    EXPECT_EQ(log.Lines()[0].rfind("Broken: missing reference", 0), 0u) << log.Lines()[0];
}

TEST(SceneErrorTest, ARoutineWhoseStepFailsEnds) {
    App app;
    LogCapture log;
    auto& owner = Node::Create("Owner").Add<Counter>();
    int steps = 0;
    std::vector<int> empty;
    app.StartRoutine(owner, [&] {
        if (++steps == 2) return At(empty, 0) == 0;
        return true;
    });
    for (int i = 0; i < 4; ++i) app.Frame(0.02f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(log.Contains("Owner: index 0 is outside an array of 0"));
}

}  // namespace
