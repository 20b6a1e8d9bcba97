/*
 * Checks the order in which behaviours get their frame hooks, and what a change to the node tree
 * does to it, between frames or in the middle of a walk. A Tree holds seven named actors that log
 * their calls: Listed reads the engine's list, Walked works out the order from the nodes, and
 * Updates runs one frame and returns who was called. Most tests make a change and compare these.
 * The last one uses small types with a hook each to see which list holds which type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Notes its Update and LateUpdate, and runs what a test gives it during its Update.
struct Actor : Behaviour {
    // Shared by all actors and pointed at its own log by each new Tree, so only one Tree can be in
    // use at a time.
    static inline std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    void Update() override {
        log->push_back(node().Name());
        // The action is moved out of the member before it runs. So it runs once, and the function
        // stays alive even when it destroys this very actor. Nothing here may touch the actor
        // after the call.
        if (auto act = std::exchange(onUpdate, nullptr)) act();
    }
    // The suffix tells the two hooks apart in one log. Updates sorts them by the dot, so no node
    // name may contain one.
    void LateUpdate() override { log->push_back(node().Name() + ".late"); }
};

// Only for nodes that carry an Actor, since the result of Get is dereferenced as it is.
Actor& Of(Node* node) {
    return *node->Get<Actor>();
}

// A tree of actors in the scene, one per node:
//   a ─ a1 ─ a11
//     └ a2
//   b ─ b1
//   c
struct Tree {
    App app;
    std::vector<std::string> log;
    Node *a, *a1, *a11, *a2, *b, *b1, *c;

    // The log has to be set before the first frame, because the actors already write in it. Those
    // entries are then cleared, so a test sees only its own frames.
    Tree() {
        Actor::log = &log;
        a = &Node::Create("a");
        a1 = &Node::Create("a1", a);
        a11 = &Node::Create("a11", a1);
        a2 = &Node::Create("a2", a);
        b = &Node::Create("b");
        b1 = &Node::Create("b1", b);
        c = &Node::Create("c");
        for (Node* n : {a, a1, a11, a2, b, b1, c}) n->Add<Actor>();
        app.Frame(0.02f);  // everyone has started
        log.clear();
    }

    /// The names of the listed behaviours' nodes, in list order.
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (Behaviour* behaviour : app.Scenes().FrameList().Listed(FrameHook::Update))
            names.push_back(behaviour->node().Name());
        return names;
    }
    /// What the list should hold: every open scene walked depth first.
    std::vector<std::string> Walked() {
        std::vector<std::string> names;
        // An inactive node ends the descent, so its whole subtree is left out. A disabled
        // behaviour drops only itself, and the node's children are still visited. The lambda is
        // handed to itself because it has no name to call itself by.
        auto visit = [&](auto& self, Node& node) -> void {
            if (!node.ActiveSelf()) return;
            for (auto& behaviour : node.Behaviours())
                if (behaviour->IsActiveAndEnabled()) names.push_back(node.Name());
            for (auto& child : node.Children()) self(self, *child);
        };
        // The order of the scenes counts too: the one that keeps nodes across loads has to come
        // last, as the case with the kept root expects a after d.
        for (Scene* scene : app.Scenes().OpenScenes())
            for (auto& root : scene->Roots()) visit(visit, *root);
        return names;
    }
    /// One frame's Updates, in order.
    std::vector<std::string> Updates() {
        // The frame's late entries stay in the log after this returns, and the test that changes
        // the tree during the walk reads them from there.
        log.clear();
        app.Frame(0.02f);
        std::vector<std::string> updates;
        for (const std::string& entry : log)
            if (entry.find('.') == std::string::npos) updates.push_back(entry);
        return updates;
    }
};

TEST(FrameList, KeepsTheHierarchyOrderThroughEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        std::vector<std::string> updates;
    };
    const std::vector<Case> cases = {
        {"re-enabled, it goes back to its place, not to the end",
         [](Tree& t) {
             // The frame in between walks the list without a1, so enabling it again has to find
             // its place anew.
             Of(t.a1).SetEnabled(false);
             t.app.Frame(0.02f);
             Of(t.a1).SetEnabled(true);
         },
         {"a", "a1", "a11", "a2", "b", "b1", "c"}},
        {"a deactivated parent takes its listed children out",
         [](Tree& t) { t.a1->SetActive(false); },
         {"a", "a2", "b", "b1", "c"}},
        {"a reactivated parent brings back only the children active themselves",
         [](Tree& t) {
             // Switched off by itself, a11 stays out when its ancestor comes back, while a1 and a2
             // return.
             t.a11->SetActive(false);
             t.a->SetActive(false);
             t.a->SetActive(true);
         },
         {"a", "a1", "a2", "b", "b1", "c"}},
        {"a subtree moved under another node follows it",
         [](Tree& t) { t.a1->SetParent(t.b1); },
         {"a", "a2", "b", "b1", "a1", "a11", "c"}},
        {"a child moved to the roots goes last",
         [](Tree& t) { t.a1->SetParent(nullptr); },
         {"a", "a2", "b", "b1", "c", "a1", "a11"}},
        {"a root kept across loads goes after the level's roots",
         [](Tree& t) {
             // By now a has left the level, yet d, made later, is called before it: kept roots
             // follow the level's roots, whichever was created first.
             t.app.Scenes().DontDestroyOnLoad(*t.a);
             Node::Create("d").Add<Actor>();
         },
         {"b", "b1", "c", "d", "a", "a1", "a11", "a2"}},
        {"a behaviour added to an early node goes before the later nodes",
         [](Tree& t) { Node::Create("a12", t.a1).Add<Actor>(); },
         {"a", "a1", "a11", "a12", "a2", "b", "b1", "c"}},
        {"a node destroyed takes its subtree out",
         [](Tree& t) { Node::DestroyImmediate(*t.a1); },
         {"a", "a2", "b", "b1", "c"}},
        {"a behaviour queued for destroy is out at once",
         [](Tree& t) { Node::Destroy(Of(t.b)); },
         {"a", "a1", "a11", "a2", "b1", "c"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Tree t;
        test.change(t);
        // Compared before a frame has run as well, so the list has to be right as soon as it is
        // read after the change.
        EXPECT_EQ(t.Listed(), t.Walked());
        EXPECT_EQ(t.Updates(), test.updates);
        EXPECT_EQ(t.Listed(), t.Walked());
    }
}

// Shows two ways to miss the current walk. The place of a1 is already behind when b enables it;
// late still lies ahead when a enables it, but it has never started.
TEST(FrameList, ABehaviourEnabledDuringAnUpdateWaitsForTheNextFrame) {
    Tree t;
    Of(t.a1).SetEnabled(false);
    Of(t.b).onUpdate = [&t] { Of(t.a1).SetEnabled(true); };
    // the walk had passed a1 when b enabled it
    EXPECT_EQ(t.Updates(), (std::vector<std::string>{"a", "a11", "a2", "b", "b1", "c"}));
    EXPECT_EQ(t.Updates(), (std::vector<std::string>{"a", "a1", "a11", "a2", "b", "b1", "c"}));

    t.log.clear();
    Node& late = Node::Create("late", t.c);
    // Disabled before its first frame, so its start is still to come when a enables it.
    late.Add<Actor>().SetEnabled(false);
    Of(t.a).onUpdate = [&late] { Of(&late).SetEnabled(true); };
    t.app.Frame(0.02f);
    // started only next frame, as a behaviour enabled during the Updates is
    EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "late"), 0);
    EXPECT_EQ(t.Updates(), (std::vector<std::string>{"a", "a1", "a11", "a2", "b", "b1", "c", "late"}));
}

TEST(FrameList, ChangesDuringTheWalkShowForTheBehavioursNotYetCalled) {
    struct Case {
        const char* name;
        // A pointer to a member, since the Tree is built only inside the loop. It picks the actor
        // whose Update makes the change.
        Node* Tree::*who;
        std::function<void(Tree&)> change;
        std::vector<std::string> updates;
    };
    // The names expected are those of the frame in which the change is made. A moved node keeps
    // its old turn, one that is destroyed or inactive when its turn comes is skipped, and a call
    // already made still counts.
    const std::vector<Case> cases = {
        {"a later parent deactivated: its children are skipped",
         &Tree::a,
         [](Tree& t) { t.b->SetActive(false); },
         {"a", "a1", "a11", "a2", "c"}},
        {"deactivated and activated again before its turn: still called",
         &Tree::a,
         [](Tree& t) {
             t.b->SetActive(false);
             t.b->SetActive(true);
         },
         {"a", "a1", "a11", "a2", "b", "b1", "c"}},
        {"a later node destroyed at once: skipped, nothing read from it",
         &Tree::a1,
         [](Tree& t) { Node::DestroyImmediate(*t.b); },
         {"a", "a1", "a11", "a2", "c"}},
        {"an earlier node destroyed at once: the rest go on",
         &Tree::c,
         [](Tree& t) { Node::DestroyImmediate(*t.a); },
         {"a", "a1", "a11", "a2", "b", "b1", "c"}},
        {"destroying itself at once",
         &Tree::a2,
         [](Tree& t) { Node::DestroyImmediate(Of(t.a2)); },
         {"a", "a1", "a11", "a2", "b", "b1", "c"}},
        {"a later subtree moved: the walk keeps its order",
         &Tree::a,
         [](Tree& t) { t.b->SetParent(t.a11); },
         {"a", "a1", "a11", "a2", "b", "b1", "c"}},
        {"several moved, one into another and a child after its parent",
         &Tree::a,
         [](Tree& t) {
             t.b->SetParent(t.a11);
             t.c->SetParent(t.b1);
             t.a11->SetParent(t.c);
             t.a2->SetParent(nullptr);
         },
         {"a", "a1", "a11", "a2", "b", "b1", "c"}},
        {"moved, then destroyed before its turn",
         &Tree::a1,
         [](Tree& t) {
             // The move takes b1 along under a2, and then b1 alone is destroyed. The walk must
             // skip it and still call b in its old turn, after a2.
             t.b->SetParent(t.a2);
             Node::DestroyImmediate(*t.b1);
         },
         {"a", "a1", "a11", "a2", "b", "c"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Tree t;
        // The dot binds tighter than .*, so this reads t.*(test.who). The captured references stay
        // valid because the action runs within this pass of the loop, in the first Updates below.
        Of(t.*test.who).onUpdate = [&t, &test] { test.change(t); };
        EXPECT_EQ(t.Updates(), test.updates);
        // the late walk and the next frame see the change, in hierarchy order
        EXPECT_EQ(t.Listed(), t.Walked());
        // The suffix cut off below is five characters long, so a11.late gives a11.
        std::vector<std::string> lates;
        for (const std::string& entry : t.log)
            if (entry.ends_with(".late")) lates.push_back(entry.substr(0, entry.size() - 5));
        // The Update walk kept the old order, but LateUpdate already follows the new tree. With b
        // moved under a11, the Updates run a, a1, a11, a2, b, b1, c and the late calls a, a1, a11,
        // b, b1, a2, c.
        EXPECT_EQ(lates, t.Walked());
        EXPECT_EQ(t.Updates(), t.Walked());
    }
}

TEST(FrameList, ActiveInHierarchyFollowsActivationAndMoves) {
    Tree t;
    // Works out the answer from ActiveSelf alone: a node is active in the hierarchy when it and
    // all its ancestors are active themselves.
    auto walked = [](const Node& node) {
        for (const Node* n = &node; n; n = n->Parent())
            if (!n->ActiveSelf()) return false;
        return true;
    };
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (Node* n : {t.a, t.a1, t.a11, t.a2, t.b, t.b1, t.c})
            EXPECT_EQ(n->ActiveInHierarchy(), walked(*n)) << n->Name();
    };
    t.a->SetActive(false);
    check("root off");
    // Created below an inactive root, so it is inactive in the hierarchy from the start. The check
    // lambda does not cover this node, so it has asserts of its own.
    Node& made = Node::Create("made", t.a11);
    EXPECT_FALSE(made.ActiveInHierarchy());
    t.a11->SetParent(t.b);
    check("moved out from under the inactive root");
    t.a1->SetActive(false);
    t.a->SetActive(true);
    check("root on, its child still off itself");
    // By now b carries a11 and made as well, so the inactive a1 has to reach b, b1, a11 and made.
    t.b->SetParent(t.a1);
    check("a subtree moved under an inactive node");
    EXPECT_FALSE(made.ActiveInHierarchy());
    t.a1->SetActive(true);
    check("all on");
    EXPECT_TRUE(made.ActiveInHierarchy());
}

}  // namespace

namespace {

std::vector<std::string> calls;

// Has no hook but Start, so once started it belongs in none of the lists.
struct Quiet : Behaviour {
    void Start() override { calls.push_back(node().Name() + ".Start"); }
};
struct FixedOnly : Behaviour {
    void FixedUpdate() override { calls.push_back(node().Name() + ".FixedUpdate"); }
};
struct Updater : Behaviour {
    void Update() override { calls.push_back(node().Name() + ".Update"); }
};
struct InheritsUpdate : Updater {};  // its Update is its base's

TEST(FrameList, EachWalkHoldsTheTypesWithThatHookAndEveryoneStartsOnce) {
    App app;
    calls.clear();
    Node::Create("quiet").Add<Quiet>();
    Node::Create("fixed").Add<FixedOnly>();
    Node::Create("updater").Add<Updater>();
    Node::Create("heir").Add<InheritsUpdate>();
    app.Frame(0.02f);  // one fixed step; the Starts come after it
    app.Frame(0.02f);
    // In the first frame fixed is missing, because the fixed step ran before the behaviours had
    // started. In the second it comes ahead of the Updates.
    EXPECT_EQ(calls, (std::vector<std::string>{"quiet.Start", "updater.Update", "heir.Update",
                                               "fixed.FixedUpdate", "updater.Update", "heir.Update"}));
    auto names = [&](FrameHook hook) {
        std::vector<std::string> found;
        for (Behaviour* b : app.Scenes().FrameList().Listed(hook)) found.push_back(b->node().Name());
        return found;
    };
    // Empty, since a behaviour is due its Start only once and nobody is waiting for one any more.
    EXPECT_EQ(names(FrameHook::Start), std::vector<std::string>{});
    EXPECT_EQ(names(FrameHook::FixedUpdate), std::vector<std::string>{"fixed"});
    EXPECT_EQ(names(FrameHook::Update), (std::vector<std::string>{"updater", "heir"}));
    EXPECT_EQ(names(FrameHook::LateUpdate), std::vector<std::string>{});
}

}  // namespace
