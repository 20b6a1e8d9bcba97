/*
 * Checks that a Ref reads as empty once its object is destroyed, that using it then throws a
 * SceneError with the type and the object's last name, and that At throws the same error type for
 * an index outside the array. MessageOf turns the throw into text for the tests to match.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

struct Health : Behaviour {
    int value = 3;
};

// Catches SceneError alone; another exception escapes and fails the test, and the last return
// means that f threw nothing.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SceneError& e) {
        return e.what();
    }
    return "(no SceneError)";
}

TEST(Ref, ReadsEmptyOnceDestroyedAndNamesTypeAndLastName) {
    App app;
    Node& node = Node::Create("Enemy");
    Health& health = node.Add<Health>();
    health.SetName("EnemyHealth");
    Ref<Node> nodeRef(node);
    Ref<Health> healthRef(health);
    Ref<Behaviour> base = healthRef;
    EXPECT_EQ(base.As<Health>().Get(), &health);
    EXPECT_EQ(healthRef->value, 3);

    node.SetName("Enemy (dying)");  // the message uses the last name the object had
    // Takes the node's Health with it, so both references go empty.
    Node::DestroyImmediate(node);
    EXPECT_FALSE(nodeRef);
    EXPECT_EQ(healthRef.Get(), nullptr);
    EXPECT_EQ(healthRef, nullptr);
    std::string nodeMessage = MessageOf([&] { (void)nodeRef->Name(); });
    EXPECT_NE(nodeMessage.find("engine::Node"), std::string::npos) << nodeMessage;
    EXPECT_NE(nodeMessage.find("'Enemy (dying)'"), std::string::npos) << nodeMessage;
    std::string healthMessage = MessageOf([&] { (void)healthRef->value; });
    EXPECT_NE(healthMessage.find("Health"), std::string::npos) << healthMessage;
    EXPECT_NE(healthMessage.find("'EnemyHealth'"), std::string::npos) << healthMessage;
    EXPECT_NE(MessageOf([] {
                  Ref<Health> unset;
                  (void)*unset;
              }).find("is not set"),
              std::string::npos);
}

TEST(At, ThrowsSceneErrorOutsideTheArray) {
    std::vector<int> values{1, 2, 3};
    std::array<int, 2> fixed{4, 5};
    EXPECT_EQ(At(values, 2), 3);
    EXPECT_EQ(At(fixed, 1), 5);
    // 3 is the first index past the end; -1 must not wrap to a large one.
    for (long index : {-1L, 3L, 100L}) EXPECT_THROW(At(values, index), SceneError) << index;
    EXPECT_EQ(MessageOf([&] { At(fixed, 2); }), "index 2 is outside an array of 2");
}

}  // namespace
