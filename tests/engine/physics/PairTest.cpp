#include <algorithm>
#include <cstdio>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::testing {
namespace {

/// Every step of a busy scene written down: the contact manifolds in the dispatcher's order (which the
/// solver's order follows) with their point counts, every body's exact pose and the trigger callbacks.
struct Trace {
    std::vector<std::string> steps;
    std::vector<std::string> triggers;
    int onePartPairs = 0;  // pairs with a compound of one part, seen at some step
};

std::string Exact(Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "%a %a %a", v.x, v.y, v.z);
    return text;
}

/// Boxes, balls, bodies of one turned part and of two parts pile up on a floor among trigger volumes
/// (some off their centre, two in the same place, one on a falling body) while a kinematic ball flies
/// through them: with the layer's pair algorithms or with Bullet's own.
Trace Play(bool bulletsOwn) {
    App app;
    Physics& physics = app.Get<Physics>();
    if (bulletsOwn) physics.Internal().pairs.UseBulletsOwn();
    Trace trace;
    auto logged = [&](Node& node) -> Node& {
        node.Add<TriggerLog>().lines = &trace.triggers;
        return node;
    };
    auto zone = [&](const std::string& name, Vec3 at, Vec3 center) {
        Node& node = logged(Node::Create(name));
        node.SetPosition(at);
        auto& box = node.Add<BoxCollider>();
        box.SetSize(Vec3(1.2f));
        box.SetCenter(center);
        box.SetTrigger(true);
    };
    Node& floor = Node::Create("floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.Add<BoxCollider>().SetSize({30, 1, 30});
    std::vector<Node*> bodies;
    for (int i = 0; i < 36; ++i) {
        const Vec3 at(static_cast<float>(i % 6) * 1.1f - 3, 0.6f + static_cast<float>(i / 18) * 1.3f,
                      static_cast<float>(i / 6 % 3) * 1.1f - 1);
        Node& node = logged(Node::Create("body" + std::to_string(i)));
        node.SetPosition(at);
        switch (i % 4) {
            case 0:
                node.Add<BoxCollider>();
                break;
            case 1:
                node.Add<SphereCollider>().SetRadius(0.45f);
                break;
            case 2: {  // one part turned against its body: a compound of one part
                Node& part = Node::Create("turned", &node);
                part.SetLocalRotation(glm::angleAxis(0.4f, kUp));
                part.Add<BoxCollider>().SetSize(Vec3(0.8f));
                break;
            }
            case 3:  // two parts
                for (float side : {-0.25f, 0.25f}) {
                    Node& part = Node::Create("half", &node);
                    part.SetLocalPosition({side, 0, 0});
                    part.Add<SphereCollider>().SetRadius(0.3f);
                }
                break;
        }
        node.Add<Rigidbody>();
        bodies.push_back(&node);
    }
    for (int i = 0; i < 6; ++i)
        zone("zone" + std::to_string(i), {static_cast<float>(i) * 1.1f - 3, 0.7f, 0.1f},
             {0, 0.1f * (i % 2), 0});
    zone("twin", {-3, 0.7f, 0.1f}, {0, 0, 0});
    Node& carrier = *bodies[20];  // a trigger of its own on a child of a falling body
    Node& sensor = logged(Node::Create("sensor", &carrier));
    sensor.Add<SphereCollider>().SetRadius(0.7f);
    sensor.Get<SphereCollider>()->SetTrigger(true);
    Node& flyer = logged(Node::Create("flyer"));
    flyer.Add<SphereCollider>().SetRadius(0.4f);
    flyer.Add<Rigidbody>().SetKinematic(true);

    btCollisionDispatcher& dispatcher = physics.Internal().dispatcher;
    for (int step = 0; step < 150; ++step) {
        flyer.SetPosition({-6 + 0.08f * static_cast<float>(step), 0.5f, 0});
        app.Frame(PhysicsTest::kDt);
        std::string line;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
            auto name = [](const btCollisionObject* body) {
                return static_cast<const PhysicsObject*>(body->getUserPointer())->node->Name();
            };
            line += name(m.getBody0()) + "/" + name(m.getBody1()) + ":" + std::to_string(m.getNumContacts()) +
                    " ";
            trace.onePartPairs += m.getBody0()->getCollisionShape()->isCompound() ||
                                  m.getBody1()->getCollisionShape()->isCompound();
        }
        for (Node* body : bodies)
            line += Exact(body->Position()) + " " + Exact(glm::eulerAngles(body->Rotation()));
        trace.steps.push_back(line);
    }
    return trace;
}

TEST(PairTest, ContactsBodiesAndTriggersFollowBulletsOwnAlgorithmsExactly) {
    const Trace ours = Play(false);
    const Trace bullets = Play(true);
    ASSERT_EQ(ours.steps.size(), bullets.steps.size());
    for (size_t i = 0; i < ours.steps.size(); ++i) ASSERT_EQ(ours.steps[i], bullets.steps[i]) << "step " << i;
    EXPECT_EQ(ours.triggers, bullets.triggers);
    // the scene meets every path: one-part compounds, triggers entering and leaving
    EXPECT_GT(ours.onePartPairs, 0);
    auto seen = [&](const std::string& line) {
        return std::find(ours.triggers.begin(), ours.triggers.end(), line) != ours.triggers.end();
    };
    EXPECT_TRUE(seen("zone0 enter flyer"));
    EXPECT_TRUE(seen("zone0 exit flyer"));
    EXPECT_TRUE(seen("twin enter flyer"));
    // ... a turned part (a compound of one part) and a half of a two-part body (Bullet's own algorithm)
    auto seenOf = [&](const std::string& other) {
        return std::any_of(ours.triggers.begin(), ours.triggers.end(), [&](const std::string& line) {
            return line.size() > other.size() &&
                   line.compare(line.size() - other.size(), other.size(), other) == 0;
        });
    };
    EXPECT_TRUE(seenOf("enter turned"));
    EXPECT_TRUE(seenOf("enter half"));
    EXPECT_TRUE(seenOf("enter sensor"));
    EXPECT_GT(ours.triggers.size(), 20u);
}

}  // namespace
}  // namespace engine::testing
