/*
 * Checks how a module keeps lists of the components that join it, one list per component type.
 * Tracked and Other join the Roster when enabled and leave when disabled through their own
 * ModuleLink, so enabling, deactivating or destroying a node shows up in the lists. Names turns
 * the live Tracked list into node names, which makes both membership and order comparable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/ModuleMembers.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

// Declared ahead because Roster names both types as members, while each of them holds a link to
// Roster.
struct Tracked;
struct Other;

struct Roster : Module, Members<Tracked, Other> {};

// Joins the roster while enabled, as renderers, cameras and bodies join their modules.
struct Tracked : Behaviour {
    ModuleLink<Roster> roster;
    void OnEnable() override { roster.Join(*this); }
    void OnDisable() override { roster.Leave(*this); }
};

struct Other : Behaviour {
    ModuleLink<Roster> roster;
    void OnEnable() override { roster.Join(*this); }
    void OnDisable() override { roster.Leave(*this); }
};

std::vector<std::string> Names(const Roster& roster) {
    std::vector<std::string> names;
    for (Tracked* t : roster.List<Tracked>().Live()) names.push_back(t->node().Name());
    return names;
}

using NameList = std::vector<std::string>;

TEST(ModuleMembersTest, MembersAreListedInTheOrderTheyWereEnabled) {
    App app;
    Tracked& a = Node::Create("a").Add<Tracked>();
    Node& b = Node::Create("b");
    b.Add<Tracked>();
    Node::Create("c").Add<Tracked>();
    Node::Create("other").Add<Other>();
    Roster& roster = app.Get<Roster>();
    EXPECT_EQ(Names(roster), (NameList{"a", "b", "c"}));
    EXPECT_EQ(roster.List<Other>().Live().size(), 1u);

    a.SetEnabled(false);
    EXPECT_EQ(Names(roster), (NameList{"b", "c"}));
    a.SetEnabled(true);  // back at the end
    EXPECT_EQ(Names(roster), (NameList{"b", "c", "a"}));
    // Deactivating the node disables its component, so it leaves just as with SetEnabled(false).
    b.SetActive(false);
    EXPECT_EQ(Names(roster), (NameList{"c", "a"}));

    // The snapshot holds c and a as Refs, so it keeps its size when a is destroyed and only the
    // entry goes empty.
    std::vector<Ref<Tracked>> walk = roster.List<Tracked>().Snapshot();
    Node::DestroyImmediate(a.node());
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_FALSE(walk[1]);  // a walk in progress sees the destroyed member as gone
    EXPECT_EQ(Names(roster), (NameList{"c"}));
}

TEST(ModuleMembersTest, AMemberLeavesTheModuleOfTheAppItJoinedEvenWhenAnotherIsCurrent) {
    App first;
    Tracked& member = Node::Create("member").Add<Tracked>();
    Roster& roster = first.Get<Roster>();
    ASSERT_EQ(member.roster.Get(), &roster);
    {
        App second;  // current from here on
        // Leaving goes through the link made on joining. Looking the roster up in the current app
        // would miss the first one and leave a stale entry there.
        member.SetEnabled(false);
        EXPECT_TRUE(Names(roster).empty());
        EXPECT_EQ(second.Find<Roster>(), nullptr);  // never made there
        EXPECT_EQ(member.roster.Get(), nullptr);
    }
    // The link was cleared on leaving, so enabling joins anew, once the second app is gone.
    member.SetEnabled(true);
    EXPECT_EQ(Names(roster), (NameList{"member"}));
}

}  // namespace
