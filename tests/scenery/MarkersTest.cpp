/*
 * Checks two small scene helpers by placing objects and running frames. One test moves tagged
 * bodies in and out of a trigger volume and follows whether a sign is shown; the other reads the
 * log of a component that reports how directly its object faces a target.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "scenery/FacingLog.h"
#include "scenery/ShowTrigger.h"

using engine::Node;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A body that moves where it is put, with a solid volume, tagged like the fighter or not.
Node& Mover(const std::string& tag) {
    Node& node = Node::Create(tag);
    node.SetTag(tag);
    node.SetPosition({10, 0, 0});
    node.Add<engine::SphereCollider>().SetRadius(0.5f);
    // Kinematic and without gravity, the body stays where SetPosition puts it, so the steps alone
    // decide what is inside.
    auto& body = node.Add<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return node;
}

TEST(ShowTriggerTest, TheObjectShowsWhileAVolumeTaggedPlayerIsInsideUntilTheFirstOfThemLeaves) {
    engine::App app;
    Node& zone = Node::Create("Zone");
    auto& box = zone.Add<engine::BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetTrigger(true);
    auto& trigger = zone.Add<game::ShowTrigger>();
    Node& sign = Node::Create("Sign");
    trigger.ShowObject = sign;
    Node& first = Mover("Player");
    Node& second = Mover("Player");
    Node& enemy = Mover("Enemy");

    // The steps build on each other, so their order matters. The sign goes off when the first
    // fighter leaves although the second is still inside, and comes back on when a fighter enters
    // again; the enemy's coming and going changes nothing.
    struct Step {
        const char* what;
        Node* mover;
        bool inside;
        bool shown;
    } steps[] = {
        {"an enemy enters", &enemy, true, false},    {"a fighter enters", &first, true, true},
        {"another one enters", &second, true, true}, {"the enemy leaves", &enemy, false, true},
        {"the first leaves", &first, false, false},  {"the first comes back", &first, true, true},
        {"the first leaves", &first, false, false},  {"the last leaves", &second, false, false},
    };
    for (int i = 0; i < 3; ++i) app.Frame(kFrame);
    EXPECT_FALSE(sign.ActiveSelf());  // hidden when the trigger starts
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The zone covers x -1..1, so 0 is well inside and 10 is clear of it even with the body's
        // radius of 0.5.
        step.mover->SetPosition({step.inside ? 0.0f : 10.0f, 0, 0});
        for (int i = 0; i < 3; ++i) app.Frame(kFrame);
        EXPECT_EQ(sign.ActiveSelf(), step.shown);
    }
}

TEST(FacingLogTest, LogsHowSquarelyTheObjectFacesItsTargetEveryFrame) {
    // The values match the dot product of the forward direction, +z, and the unit vector to the
    // target: 1 ahead, 0 to the side, -1 behind. A target a millionth of a unit away gives 0, not
    // the 1 of a normalised direction.
    struct Case {
        const char* what;
        std::optional<Vec3> target;
        std::vector<std::string> lines;
    } cases[] = {
        {"straight ahead", Vec3(0, 0, 5), {"1"}}, {"straight behind", Vec3(0, 0, -5), {"-1"}},
        {"to the side", Vec3(3, 0, 0), {"0"}},    {"in the same place", Vec3(0, 0, 0.000001f), {"0"}},
        {"no target", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::App app;
        engine::LogCapture log;
        auto& test = Node::Create("Looker").Add<game::FacingLog>();
        if (c.target) {
            Node& target = Node::Create("Target");
            target.SetPosition(*c.target);
            test.target = target;
        }
        app.Frame(kFrame);
        EXPECT_EQ(log.Lines(), c.lines);
    }
}

}  // namespace
