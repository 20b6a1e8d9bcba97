/*
 * Checks a registry that holds one object per type: what Get returns after Set, Remove and Reset,
 * after an engine object is destroyed, and after a shared object is replaced. Objects passed by
 * plain pointer stay the caller's, here often on the stack, while a shared_ptr makes the registry
 * an owner.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"

using namespace engine;

namespace {

struct Settings {
    int value;
};
struct Other {};
struct Panel : Behaviour {};

// Every test makes an app, which starts the registry empty.
struct RegistryTest : ::testing::Test {
    App app;
};

TEST_F(RegistryTest, SetReplacesAndReturnsTheObjectGetNeverCreates) {
    EXPECT_EQ(Registry::Get<Settings>(), nullptr);
    Settings boot{1}, level{2};
    EXPECT_EQ(Registry::Set(&boot), &boot);
    EXPECT_EQ(Registry::Get<Settings>(), &boot);
    EXPECT_EQ(Registry::Set(&level), &level);
    EXPECT_EQ(Registry::Get<Settings>(), &level);
    EXPECT_EQ(Registry::Get<Other>(), nullptr) << "one entry per type";
    Registry::Reset();
    EXPECT_EQ(Registry::Get<Settings>(), nullptr);
}

TEST_F(RegistryTest, RemoveTakesOutOnlyTheObjectStillStored) {
    Settings old{1}, current{2};
    Registry::Set(&current);
    // `old` has the same type as the stored object but another address, so Remove has to compare
    // the object; a late removal cannot take out a successor.
    Registry::Remove(&old);
    EXPECT_EQ(Registry::Get<Settings>(), &current) << "a newer object stays";
    Registry::Remove(&current);
    EXPECT_EQ(Registry::Get<Settings>(), nullptr);
}

TEST_F(RegistryTest, ADestroyedEngineObjectReadsAsGoneWhetherOrNotItWoke) {
    struct Case {
        const char* what;
        bool active;  // an inactive node's behaviours never wake, so they never see OnDestroy
        bool now;     // destroyed at once, or at the end of a frame
    };
    const Case cases[] = {
        {"woken, destroyed at the end of a frame", true, false},
        {"woken, destroyed at once", true, true},
        {"saved inactive, destroyed at once", false, true},
        {"saved inactive, destroyed at the end of a frame", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& node = Node::Create("UI");
        // Done before Panel is added, so that in the inactive cases it never gets to wake.
        node.SetActive(c.active);
        Panel& panel = node.Add<Panel>();
        Registry::Set(&panel);
        app.Frame(0.02f);
        ASSERT_EQ(Registry::Get<Panel>(), &panel);
        if (c.now) {
            Node::DestroyImmediate(node);
        } else {
            Node::Destroy(node);
            // Destroy only marks the node; it is gone when this frame ends.
            app.Frame(0.02f);
        }
        EXPECT_EQ(Registry::Get<Panel>(), nullptr);
    }
}

TEST_F(RegistryTest, ASharedObjectLivesWhileStored) {
    auto boot = std::make_shared<Settings>(Settings{1});
    std::weak_ptr<Settings> watch = boot;
    // After the move the registry is the only lasting owner, and `watch` sees the object without
    // keeping it alive.
    EXPECT_EQ(Registry::Set(std::move(boot)), watch.lock().get());
    EXPECT_EQ(Registry::Get<Settings>()->value, 1) << "its last other owner is gone";
    Registry::Set(std::make_shared<Settings>(Settings{2}));
    EXPECT_TRUE(watch.expired()) << "replaced, it is let go";
    EXPECT_EQ(Registry::Get<Settings>()->value, 2);
}

}  // namespace
