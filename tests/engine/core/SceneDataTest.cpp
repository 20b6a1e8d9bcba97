/*
 * Loads scenes and prefabs from JSON in a temporary data directory and checks the nodes, field
 * values, references and errors that come out. Point carries many kinds of field and notes in
 * Awake what was already set, Marker has no fields, and Needy has references that must be set. The
 * SceneData fixture registers all three; a test writes its files first and then loads them through
 * LoadNow or Prefabs::Instantiate. The last test runs a table of scenes, most of them faulty, and
 * checks that a refused load leaves the running scene as it was.
 */
#include <gtest/gtest.h>

#include "support/TempDataDirectory.h"

#include <filesystem>
#include <fstream>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/FieldBinder.h"
#include "engine/data/Prefabs.h"
#include "engine/math/Rotation.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The order matters: a file may give the number in place of the name, so 1 reads as Hand, and 3 is
// refused because 2 is the last index.
enum class Kind { Foot, Hand, Head };

// Fields lists what a file may set; hits, healthInAwake and partnerInAwake stay out of it and are
// written by Hit and Awake, so a test can see what ran and when.
struct Point : Behaviour {
    // 1e39 is refused with a pointer to this field, as a float ends near 3.4e38; 1e400 is beyond a
    // double too and already fails in the reader.
    float MaxHealth = 1;
    // Held in 32 bits: -2147483648 loads, -2147483649 is refused, and so is 2.5, which is not
    // rounded.
    int Count = 0;
    bool Flag = false;
    std::string Label;
    Vec3 Offset{0};
    Quat Turn{1, 0, 0, 0};
    Color Tint;
    // Read as [time, value] keys whose times may not go down: [[1, 0], [0, 1]] is refused at entry
    // 1.
    Curve Shape;
    Gradient Shade;
    Kind Type = Kind::Foot;
    Ref<Node> Target;
    // Set by the path of a node, from which its Point is taken; a node without one is refused.
    Ref<Point> Partner;
    std::vector<Ref<Node>> Parts;
    // An entry names a target node and a method, and may name the behaviour type; without it the
    // method is looked for on the target's behaviours.
    EventList OnHit;

    int hits = 0;
    // Still -1 when Awake has not run, as no file here sets MaxHealth to that.
    float healthInAwake = -1;
    bool partnerInAwake = false;
    void Hit() { ++hits; }
    // Records what was in place at wake-up. If values were set later, healthInAwake would be the
    // default 1 and not the file's 10, and partnerInAwake would stay false.
    void Awake() override {
        healthInAwake = MaxHealth;
        partnerInAwake = static_cast<bool>(Partner);
    }

    static void Fields(FieldBinder& b) {
        b.Field("MaxHealth", &Point::MaxHealth);
        b.Field("Count", &Point::Count);
        b.Field("Flag", &Point::Flag);
        b.Field("Label", &Point::Label);
        b.Field("Offset", &Point::Offset);
        b.Field("Turn", &Point::Turn);
        b.Field("Tint", &Point::Tint);
        b.Field("Shape", &Point::Shape);
        b.Field("Shade", &Point::Shade);
        b.Field("Type", &Point::Type, {"Foot", "Hand", "Head"});
        b.Field("Target", &Point::Target);
        b.Field("Partner", &Point::Partner);
        b.Field("Parts", &Point::Parts);
        b.Field("OnHit", &Point::OnHit);
    }
    // Gives OnHit entries the name to call by. When an entry also gives the type, an unknown name
    // such as Hitt is refused with the names in this table listed.
    static void Methods(MethodTable<Point>& t) { t.Add("Hit", &Point::Hit); }
};

// Has no fields, so a key such as Speed is refused, yet enabled is accepted, since that belongs to
// the behaviour itself.
struct Marker : Behaviour {};

// References a load must leave set: one node, a list with every entry set, a list that may have holes.
struct Needy : Behaviour {
    Ref<Node> Anchor;
    std::vector<Ref<Node>> Parts;
    std::vector<Ref<Node>> Spares;
    static void Fields(FieldBinder& b) {
        b.Field("Anchor", &Needy::Anchor).Required();
        // [".", null] is refused at entry 1, and an empty list is refused too.
        b.Field("Parts", &Needy::Parts).Required();
        // Null entries pass, as in [null, "F"] or even [null], but an empty list is still refused.
        b.Field("Spares", &Needy::Spares).Required(FieldBinder::Holes::Allowed);
    }
};

// `depth` arrays, one inside the other, around `inner`.
std::string Nested(int depth, const std::string& inner = "1") {
    // Nested(2) gives [[1]]. In the table, 10000 levels are refused before parsing, while 200 are
    // parsed and then quoted in the message as 37 brackets and "...".
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

// A prefab whose root holds a chain of `length` nodes in all, the last being `last` (a node's JSON).
std::string Chain(int length, const std::string& last) {
    // Built from the inside out, so `last` ends up deepest. The loop starts at 1 because `last`
    // counts as a node: Chain(3, last) wraps it twice, and Chain(1, last) returns it as it is.
    std::string text = last;
    for (int i = 1; i < length; ++i) text = R"({"name": "N", "children": [)" + text + "]}";
    return text;
}

struct SceneData : ::testing::Test {
    // Declared before app, so the directory is there when App is constructed and goes only after
    // app is destroyed.
    fixture::TempDataDirectory data{"data", {"scenes", "prefabs"}};
    App app;

    // Files refer to behaviours by these strings, so they must be registered before a load.
    void SetUp() override {
        BehaviourTypes::Register<Point>("Point");
        BehaviourTypes::Register<Marker>("Marker");
        BehaviourTypes::Register<Needy>("Needy");
    }
    void Write(const std::string& relative, const std::string& text) { data.Write(relative, text); }
    std::string FileOf(const std::string& relative) { return data.FileOf(relative); }
};

// Paths here start below the prefab's own root: Body/Head has no Fighter in front, and the empty
// path is the root itself. That keeps them valid whatever name an instance is given.
const char* kFighter = R"({
  "name": "Fighter",
  "behaviours": [{"type": "Point", "MaxHealth": 5, "Target": "Body/Head", "Partner": "Body"}],
  "children": [{"name": "Body", "behaviours": [{"type": "Point", "Partner": ""}],
                "children": [{"name": "Head", "tag": "Head"}]}]
})";

TEST_F(SceneData, ASceneFileBuildsNodesBehavioursAndEveryKindOfField) {
    // Paths start with the name of a top node, or with "." for the node that holds the behaviour.
    // Enemy refers to Body and Head, which come further down in the file, so references can be
    // resolved only once the tree exists.
    Write("scenes/Level.json", R"({"nodes": [
      {"name": "Enemy", "tag": "Enemy", "layer": 8, "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "behaviours": [{"type": "Point", "MaxHealth": 10, "Count": 3, "Flag": true, "Label": "left",
                       "Offset": [1, 2, 3], "Turn": [0, 0, 0, 1], "Tint": "#ff000080",
                       "Shape": [[0, 0], [1, 2]], "Shade": {"alphaKeys": [{"time": 0, "alpha": 0.5}]},
                       "Type": "Head", "Target": "Enemy/Body/Head", "Partner": "Enemy/Body",
                       "Parts": ["Enemy/Body", ".", "./Body/Head"],
                       "OnHit": [{"target": "Enemy/Body", "method": "Hit"}, {"target": ".", "type": "Point", "method": "Hit"}]}],
       "children": [{"name": "Body", "active": false, "behaviours": [{"type": "Point", "Type": 1}, {"type": "Marker", "enabled": false}],
                     "children": [{"name": "Head"}]}]}
    ]})");
    // Active nodes are already awake when this returns, so no frame has to run before the checks.
    Scene& scene = app.Scenes().LoadNow("Level");
    Node& enemy = *scene.Find("Enemy");
    Node& body = *scene.Find("Enemy/Body");
    Node& head = *scene.Find("Enemy/Body/Head");
    EXPECT_EQ(enemy.Tag(), "Enemy");
    EXPECT_EQ(enemy.Layer(), 8);
    EXPECT_NEAR(Yaw(enemy.Rotation()), 90, 1e-3f);
    // Body has no scale of its own; the 2 comes down from Enemy.
    EXPECT_NEAR(glm::distance(body.LossyScale(), Vec3(2)), 0, 1e-6f);
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_FALSE(body.Get<Marker>()->enabled());

    Point& p = *enemy.Get<Point>();
    EXPECT_EQ(p.healthInAwake, 10);  // fields are in place before Awake
    EXPECT_TRUE(p.partnerInAwake);   // and so are references
    EXPECT_EQ(p.Count, 3);
    EXPECT_TRUE(p.Flag);
    EXPECT_EQ(p.Label, "left");
    EXPECT_EQ(p.Offset, Vec3(1, 2, 3));
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p.Tint.a, 128.0f / 255, 1e-6f);
    EXPECT_NEAR(p.Shape.Evaluate(1), 2, 1e-6f);
    // The single alpha key, at time 0, holds for later times too.
    EXPECT_NEAR(p.Shade.Evaluate(0.7f).a, 0.5f, 1e-6f);
    EXPECT_EQ(p.Type, Kind::Head);
    EXPECT_EQ(body.Get<Point>()->Type, Kind::Hand);
    EXPECT_EQ(p.Target.Get(), &head);
    EXPECT_EQ(p.Partner.Get(), body.Get<Point>());
    EXPECT_EQ(p.Parts, (std::vector<Ref<Node>>{Ref<Node>(body), Ref<Node>(enemy), Ref<Node>(head)}));

    // Invoked in order, inactive or not; a destroyed target is skipped.
    p.OnHit.Invoke();
    EXPECT_EQ(body.Get<Point>()->hits, 1);
    EXPECT_EQ(p.hits, 1);
    // Body's entry comes first in the list, so the second Invoke has to get past the dead target
    // to reach Enemy and bring its count to 2.
    Node::DestroyImmediate(body);
    p.OnHit.Invoke();
    EXPECT_EQ(p.hits, 2);
}

TEST_F(SceneData, PrefabInstancesResolveTheirOwnPathsAndTakeOverrides) {
    Write("prefabs/Fighter.json", kFighter);
    // Overrides are keyed by the node's path inside the prefab, then by behaviour type, then by
    // field. Player's root gets MaxHealth 7, and its Body a Target and enabled; what is not
    // listed, such as Body's Partner, keeps the prefab's value.
    Write("scenes/Arena.json", R"({"nodes": [
      {"name": "Spot"},
      {"prefab": "Fighter", "name": "Player", "position": [1, 0, 0],
       "overrides": {"": {"Point": {"MaxHealth": 7}}, "Body": {"Point": {"Target": "Spot", "enabled": false}}}},
      {"prefab": "Fighter", "name": "Rival", "children": [{"name": "Extra", "behaviours": [{"type": "Point", "Target": "Player"}]}]}
    ]})");
    Scene& scene = app.Scenes().LoadNow("Arena");
    Node& player = *scene.Find("Player");
    Node& rival = *scene.Find("Rival");
    EXPECT_EQ(player.Position(), Vec3(1, 0, 0));
    EXPECT_EQ(player.Get<Point>()->MaxHealth, 7);
    // Rival has no overrides, so 5 also shows that Player's 7 did not change the prefab they
    // share.
    EXPECT_EQ(rival.Get<Point>()->MaxHealth, 5);
    // Each instance's paths point into its own copy.
    EXPECT_EQ(player.Get<Point>()->Target.Get(), scene.Find("Player/Body/Head"));
    EXPECT_EQ(rival.Get<Point>()->Target.Get(), scene.Find("Rival/Body/Head"));
    EXPECT_EQ(rival.Get<Point>()->Partner.Get(), scene.Find("Rival/Body")->Get<Point>());
    // Overrides and extra children speak in the scene's paths.
    Point& playerBody = *scene.Find("Player/Body")->Get<Point>();
    EXPECT_EQ(playerBody.Target.Get(), scene.Find("Spot"));
    EXPECT_FALSE(playerBody.enabled());
    EXPECT_EQ(playerBody.Partner.Get(), player.Get<Point>());  // "" is the instance root
    EXPECT_EQ(scene.Find("Rival/Extra")->Get<Point>()->Target.Get(), &player);
}

TEST_F(SceneData, InstantiateWakesTheWholeInstanceOnlyOnceItIsComplete) {
    Write("prefabs/Fighter.json", kFighter);
    Write("prefabs/Sleeper.json",
          R"({"name": "Sleeper", "active": false, "behaviours": [{"type": "Point"}]})");
    Node& holder = Node::Create("holder");
    Node& fighter = Prefabs::Instantiate("Fighter", &holder);
    EXPECT_EQ(fighter.Parent(), &holder);
    EXPECT_TRUE(fighter.ActiveSelf());
    Point& root = *fighter.Get<Point>();
    // Partner points from the root to Body, a child, so the child and its Point must exist before
    // the root wakes.
    EXPECT_TRUE(root.partnerInAwake);
    EXPECT_EQ(root.healthInAwake, 5);

    Node& sleeper = Prefabs::Instantiate("Sleeper");
    EXPECT_FALSE(sleeper.ActiveSelf());
    EXPECT_EQ(sleeper.Get<Point>()->healthInAwake, -1);  // inactive: not woken

    // A missing file throws; Instantiate returns a reference, so there is no null result to test
    // for.
    EXPECT_THROW(Prefabs::Instantiate("Missing"), DataError);
    // An unknown path can be told only once the nodes are there, so this fails late, when there
    // may be nodes to clean up.
    Write("prefabs/Broken.json",
          R"({"name": "Broken", "behaviours": [{"type": "Point", "Target": "Nope"}]})");
    EXPECT_THROW(Prefabs::Instantiate("Broken"), DataError);
    EXPECT_EQ(app.Scenes().ActiveScene().Find("Broken"), nullptr);  // nothing left behind
}

TEST_F(SceneData, ABadFileStopsTheLoadWithOneMessageNamingFilePointerAndExpectation) {
    Write("prefabs/Fighter.json", kFighter);
    // Loading it meets its own name again one level down; the error names this prefab's file, not
    // the scene that asked for it.
    Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
    // Parts is set and Anchor is not. Used as it is, it fails with this file named; overrides that
    // set Anchor and Spares make it valid, so required references are checked after overrides are
    // applied.
    Write("prefabs/Needy.json", R"({"name": "Needy", "behaviours": [{"type": "Needy", "Parts": ["."]}]})");
    // 100 nodes a prefab, three prefabs deep: the 257th node is the 58th below the root of the third.
    Write("prefabs/Deep0.json", Chain(100, R"({"prefab": "Deep1"})"));
    Write("prefabs/Deep1.json", Chain(100, R"({"prefab": "Deep2"})"));
    Write("prefabs/Deep2.json", Chain(100, R"({"name": "Leaf"})"));
    std::string deepPointer;
    // Pointers start over in each file, so only the steps inside Deep2 are counted.
    for (int i = 0; i < 58; ++i) deepPointer += "/children/0";
    // Its length matters to the case with 10000 brackets. This text is 58 bytes and leaves five
    // levels open, and the Label key adds 9 bytes. The next 251 brackets reach level 256, so the
    // first one too deep is at byte 67 + 251 = 318, counted from 0.
    const std::string point = R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", )";
    const std::string needy = R"({"nodes": [{"name": "E", "behaviours": [{"type": "Needy", )";
    struct Case {
        std::string scene;
        std::string file;  // the file the message names
        // Empty for a scene that has to load. Otherwise it is a part of the message, looked up
        // with find, so it may leave out the pointer or the end.
        std::string message;
    } cases[] = {
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "MaxHealth": "ten"}]}]})",
         "scenes/Bad.json", R"(/nodes/0/behaviours/0/MaxHealth: expected a number, got "ten")"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Pointt"}]}]})", "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/type: expected a registered behaviour type, got "Pointt")"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Marker", "Speed": 1}]}]})", "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/Speed: expected a field of Marker (it has none), got "Speed")"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "Target": "E/Nope"}]}]})",
         "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/Target: expected the path of a node in this scene, got "E/Nope")"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "Partner": "."}]}, {"name": "F"}]})",
         "scenes/Bad.json", ""},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "Partner": "F"}]}, {"name": "F"}]})",
         "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/Partner: expected the path of a node with a Point, got "F")"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "OnHit": [{"target": ".", "method": "Hitt"}]}]}]})",
         "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/OnHit/0/method: expected a method of a behaviour on E, got "Hitt")"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "OnHit": [{"target": ".", "type": "Point", "method": "Hitt"}]}]}]})",
         "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/OnHit/0/method: expected a method of Point (Hit), got "Hitt")"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "Type": "Knee"}]}]})",
         "scenes/Bad.json", R"(/nodes/0/behaviours/0/Type: expected one of Foot, Hand, Head, got "Knee")"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "Type": 3}]}]})", "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/Type: expected one of Foot, Hand, Head or a number from 0 to 2, got 3)"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "Shape": [[1, 0], [0, 1]]}]}]})",
         "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/Shape/1: expected a key no earlier than the one before it, got [0,1])"},
        {R"({"nodes": [{"name": "E", "rotation": [1, 2]}]})", "scenes/Bad.json",
         R"(/nodes/0/rotation: expected [x, y, z, w] or Euler degrees [x, y, z], got [1,2])"},
        {R"({"nodes": [{"name": "E", "layer": 40}]})", "scenes/Bad.json",
         R"(/nodes/0/layer: expected a layer from 0 to 31, got 40)"},
        {R"({"nodes": [{"name": "E", "scale": [1, 0, 1]}]})", "scenes/Bad.json",
         R"(/nodes/0/scale: expected a scale without a zero side, got [1,0,1])"},
        {R"({"nodes": []})", "scenes/Bad.json", R"(/nodes: expected at least one node, got [])"},
        // A key twice would let the last one win silently; the pointer follows arrays of objects.
        {R"({"nodes": [{"name": "E", "name": "F"}]})", "scenes/Bad.json",
         R"(/nodes/0/name: expected each key once in its object, got "name" twice)"},
        {R"({"nodes": [{"name": "E", "children": [{"name": "A"}, {"name": "B", "behaviours": [{"type": "Point"},)"
         R"( {"type": "Point", "MaxHealth": 2, "Shape": [[0, 1]], "MaxHealth": 40}]}]}]})",
         "scenes/Bad.json",
         R"(/nodes/0/children/1/behaviours/1/MaxHealth: expected each key once in its object, got "MaxHealth" twice)"},
        {R"({"nodes": [{"name": "E", "behaviours": [{"type": "Point", "OnHit": [{"target": "."}], "type": "Point"}]}]})",
         "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/type: expected each key once in its object, got "type" twice)"},
        {R"({"nodes": [{"tag": "E"}]})", "scenes/Bad.json",
         R"(/nodes/0/name: expected a value, but it is missing)"},
        {R"({"nodes": [{"prefab": "../Fighter"}]})", "scenes/Bad.json",
         R"(/nodes/0/prefab: expected a plain prefab name (no path separators or ".."), got "../Fighter")"},
        {R"({"nodes": [{"prefab": "Fightr"}]})", "scenes/Bad.json",
         R"(/nodes/0/prefab: expected the name of a prefab file)"},
        {R"({"nodes": [{"prefab": "Loop"}]})", "prefabs/Loop.json",
         R"(/children/0/prefab: expected a prefab that does not contain itself, got "Loop")"},
        {R"({"nodes": [{"prefab": "Fighter", "overrides": {"Body": {"Marker": {}}}}]})", "scenes/Bad.json",
         R"(/nodes/0/overrides/Body/Marker: expected a behaviour type on 'Fighter/Body', got "Marker")"},
        {R"({"nodes": [{"prefab": "Fighter", "overrides": {"Legs": {}}}]})", "scenes/Bad.json",
         R"(/nodes/0/overrides/Legs: expected the path of a node in prefab 'Fighter', got "Legs")"},
        {R"({"nodes": [{"name": "E",)", "scenes/Bad.json", R"(: not valid JSON (byte)"},
        // Numbers beyond what the reader can hold name the file, and those a field cannot hold its pointer.
        {point + R"("MaxHealth": 1e400}]}]})", "scenes/Bad.json",
         "expected a number within the range of a double, got 1e400"},
        {point + R"("MaxHealth": 186e441}]}]})", "scenes/Bad.json",
         "expected a number within the range of a double, got 186e441"},
        {point + R"("MaxHealth": -8888888888e88888888888}]}]})", "scenes/Bad.json",
         "expected a number within the range of a double, got -8888888888e88888888888"},
        {point + R"("MaxHealth": 1e39}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/MaxHealth: expected a number within the range of a float, got 1e+39"},
        {point + R"("Count": 18446744073709551615}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Count: expected an integer within 32 bits, got 18446744073709551615"},
        {point + R"("Count": -2147483649}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Count: expected an integer within 32 bits, got -2147483649"},
        {point + R"("Count": 1e300}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Count: expected an integer within 32 bits, got 1e+300"},
        {point + R"("Count": 2.5}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Count: expected an integer, got 2.5"},
        {point + R"("Count": -2147483648, "Offset": [0, 1e-30, -3.4e38]}]}]})", "scenes/Bad.json", ""},
        // Nesting: the file is refused before it is parsed, and a deep value is quoted by its start.
        {point + R"("Label": )" + Nested(10000) + "}]}]}", "scenes/Bad.json",
         "expected arrays and objects nested at most 256 deep, got deeper at byte 318"},
        {point + R"("MaxHealth": )" + Nested(200) + "}]}]}", "scenes/Bad.json",
         "/nodes/0/behaviours/0/MaxHealth: expected a number, got " + std::string(37, '[') + "..."},
        // The quote is cut inside the eleventh "é": what is left of it is replaced, not an error.
        {point + R"("MaxHealth": ")" + std::string(19, 'x') +
             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\"}]}]"
             "}",
         "scenes/Bad.json",
         "/nodes/0/behaviours/0/MaxHealth: expected a number, got \"xxxxxxxxxxxxxxxxxxx\xc3\xa9"},
        {R"({"nodes": [{"prefab": "Deep0"}]})", "prefabs/Deep2.json",
         deepPointer + ": expected nodes nested at most 256 deep (prefab instances included)"},
        // Keys that are not a node's.
        {R"({"nodes": [{"name": "E", "postion": [0, 0, 1]}]})", "scenes/Bad.json",
         R"(/nodes/0/postion: expected a key of a node (name, tag, layer, active, position, rotation, scale, behaviours, children), got "postion")"},
        {R"({"nodes": [{"name": "E", "behavours": []}]})", "scenes/Bad.json",
         R"(/nodes/0/behavours: expected a key of a node (name, tag, layer, active, position, rotation, scale, behaviours, children), got "behavours")"},
        {R"({"nodes": [{"prefab": "Fighter", "overides": {}}]})", "scenes/Bad.json",
         R"(/nodes/0/overides: expected a key of a prefab instance (prefab, name, tag, layer, active, position, rotation, scale, overrides, children, behaviours), got "overides")"},
        {R"({"node": []})", "scenes/Bad.json", R"(/node: expected a key of a scene (nodes), got "node")"},
        // Required references, checked once the whole load is done.
        {needy + R"("Parts": ["."]}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Anchor: expected a required reference, but none is set"},
        {needy + R"("Anchor": null, "Parts": ["."]}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Anchor: expected a required reference, but none is set"},
        {needy + R"("Anchor": ".", "Parts": []}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Parts: expected a required reference, but the list is empty"},
        {needy + R"("Anchor": ".", "Parts": [".", null]}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Parts: expected a required reference, but entry 1 is empty"},
        {needy + R"("Anchor": ".", "Parts": ["."], "Spares": []}]}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/Spares: expected a required reference, but the list is empty"},
        {needy + R"("Anchor": "F", "Parts": ["."], "Spares": [null, "F"]}]}, {"name": "F"}]})",
         "scenes/Bad.json", ""},
        {R"({"nodes": [{"prefab": "Needy"}]})", "prefabs/Needy.json",
         "/behaviours/0/Anchor: expected a required reference, but none is set"},
        {R"({"nodes": [{"prefab": "Needy", "overrides": {"": {"Needy": {"Anchor": ".", "Spares": [null]}}}}]})",
         "scenes/Bad.json", ""},
    };
    // Built by code and not from a file, so the running scene does not depend on the files under
    // test.
    app.Scenes().Register("Good", [](Scene&) { Node::Create("kept"); });
    app.Scenes().LoadNow("Good");
    for (const Case& c : cases) {
        // Each case overwrites the same file, so the load has to read it anew.
        Write("scenes/Bad.json", c.scene);
        // Stays if nothing is thrown, so a bad scene that loads fails the checks below.
        std::string message = "(no DataError)";
        try {
            app.Scenes().LoadNow("Bad");
        } catch (const DataError& e) {
            message = e.what();
        }
        if (c.message.empty()) {  // a valid file, as a control
            EXPECT_EQ(message, "(no DataError)");
            // Bad has become the running scene, so Good is put back for the cases that follow.
            app.Scenes().LoadNow("Good");
            continue;
        }
        // rfind from position 0 can match only at the very start, so the message has to begin with
        // the file.
        EXPECT_EQ(message.rfind(FileOf(c.file) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message << "\n  wanted: " << c.message;
        EXPECT_EQ(app.Scenes().ActiveScene().Name(), "Good");  // the running scene is untouched
        // The name alone would also match a Good that had lost its nodes.
        EXPECT_NE(app.Scenes().ActiveScene().Find("kept"), nullptr);
    }
}

}  // namespace
