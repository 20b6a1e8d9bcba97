/*
 * Checks how a MonoEntity turns the records listed on a scene object into an entity with
 * components when that object starts, and what becomes of the entity afterwards. One group runs in
 * a loaded level, whose world receives the entity; the other reads component lists from a scene
 * file into a world the test owns. In both, MonoConverter has to be given the target world before
 * the object starts. The failing cases expect no entity and a message naming the fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/MonoConverter.h"
#include "bridge/MonoEntity.h"
#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Json.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "records/Components.h"
#include "support/LevelFixture.h"
#include "support/TempDataDirectory.h"

namespace {

using engine::RecordValue;
using fixture::ConvertedPlan;

// Wraps the record in a RecordValue, which lets one list mix records of different types.
RecordValue Reload(float seconds) {
    return RecordValue::Of(game::ReloadTime{seconds});
}

fixture::LevelBuilder LevelWith(ConvertedPlan object) {
    fixture::LevelBuilder level;
    level.Enemy({game::PointType::Head}).Converted(std::move(object));
    return level;
}

// A level driven by the real level driver, with one converted object.
struct ConvertedLevel : ::testing::Test {
    // Built anew for each test but shared by the cases inside one, which load a fresh level into
    // it on every pass.
    fixture::GameWorld w;

    // The level loaded, its objects awake and not started: the object is not converted yet.
    game::MonoEntity& Load(ConvertedPlan object) {
        w.LoadLevel(LevelWith(std::move(object)));
        return *w.converted().at(0);
    }
    // One frame starts the object, and starting converts it. Don't use this with destroyObject or
    // destroyComponent set: the returned reference would be to something already removed. Such
    // cases call Load and convert by hand.
    game::MonoEntity& LoadAndStart(ConvertedPlan object) {
        game::MonoEntity& converted = Load(std::move(object));
        w.Frame();
        return converted;
    }
};

TEST_F(ConvertedLevel, ListedRecordsReachTheLevelsWorldWithTheirValuesWhenTheObjectStarts) {
    ConvertedPlan plan;
    // Two of the three entries have the same type, so the entity ends up with two components, and
    // its reload value is 1.5, not 2.5.
    plan.components = {Reload(2.5f), RecordValue::Of(game::Health{4}), Reload(1.5f)};
    game::MonoEntity& gate = LoadAndStart(plan);

    ecs::World& world = w.world();
    ASSERT_TRUE(gate.Entity.IsAlive());
    EXPECT_EQ(gate.Entity.GetWorld(), &world);
    EXPECT_EQ(gate.world, &world);
    EXPECT_EQ(world.ComponentCount(gate.Entity), 2u);
    EXPECT_EQ(world.AddOrGet<game::ReloadTime>(gate.Entity).delayForAttack, 1.5f);  // the later entry wins
    EXPECT_EQ(world.AddOrGet<game::Health>(gate.Entity).value, 4.0f);
    EXPECT_TRUE(gate.converted);
    EXPECT_TRUE(gate.runTime);
    EXPECT_EQ(gate.id, static_cast<int>(gate.Entity.id));

    // The values were copied: the list may change without reaching the entity.
    gate.Components[0].As<game::ReloadTime>()->delayForAttack = 9;
    EXPECT_EQ(world.AddOrGet<game::ReloadTime>(gate.Entity).delayForAttack, 1.5f);
}

TEST_F(ConvertedLevel, AnEmptyListGivesAnEntityWithoutComponentsThatLivesUntilTheWorldEnds) {
    game::MonoEntity& gate = LoadAndStart(ConvertedPlan{});
    // Copied out, because the gate goes away with its scene and can't be asked for its entity
    // after the load.
    ecs::Entity entity = gate.Entity;
    w.Frame(30);
    ASSERT_TRUE(entity.IsAlive());
    EXPECT_EQ(w.world().ComponentCount(entity), 0u);

    // Loading a scene with nothing in it takes the level down, and the level's world with it.
    w.app().Scenes().Register("Empty", [](engine::Scene&) {});
    w.app().Scenes().LoadNow("Empty");
    EXPECT_FALSE(entity.IsAlive());
}

TEST_F(ConvertedLevel, ConvertingTwiceKeepsTheFirstEntityAndTheNameGainsItsIdOnce) {
    ConvertedPlan plan;
    plan.components = {Reload(2)};
    game::MonoEntity& gate = LoadAndStart(plan);
    ecs::Entity first = gate.Entity;
    // Counted after the first conversion, so a second entity would show as one more.
    size_t entities = w.world().EntityCount();
    // An entity with id 12, for example, gives the name "Gate ID:12"; adding the suffix twice
    // would give "Gate ID:12 ID:12".
    const std::string named = "Gate ID:" + std::to_string(first.id);
    EXPECT_EQ(gate.node().Name(), named);

    gate.ConvertToEntity();
    w.Frame();
    EXPECT_EQ(gate.Entity, first);
    EXPECT_EQ(w.world().EntityCount(), entities);
    EXPECT_EQ(gate.node().Name(), named);
}

// Which ends leave the entity behind when the object, or only the bridge, goes.
TEST_F(ConvertedLevel, TheEntityOutlivesItsObjectOnlyWhenSetToStay) {
    // The first two ends are options that act on conversion; the last two are calls made on an
    // object already converted.
    enum class End { DestroyObjectOption, DestroyComponentOption, DestroyWithoutEntity, DestroyTheObject };
    struct Case {
        End end;
        bool objectStays;
        bool entityStays;
    } cases[] = {
        {End::DestroyObjectOption, false, true},
        {End::DestroyComponentOption, true, true},
        {End::DestroyWithoutEntity, false, true},
        {End::DestroyTheObject, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        ConvertedPlan plan;
        plan.components = {Reload(2)};
        plan.destroyObject = c.end == End::DestroyObjectOption;
        plan.destroyComponent = c.end == End::DestroyComponentOption;
        game::MonoEntity& gate = Load(plan);
        // Unlike the plain reference to the gate, this can be asked after the node is gone and
        // then converts to false.
        engine::Ref<engine::Node> object(gate.node());
        gate.ConvertToEntity();  // as its start would, so that its entity is known before it goes
        ecs::Entity entity = gate.Entity;
        ASSERT_TRUE(entity.IsAlive());
        if (c.end == End::DestroyWithoutEntity) gate.DestroyWithoutEntity();
        if (c.end == End::DestroyTheObject) engine::Node::Destroy(gate.node());
        // Gives removals that wait for a frame the time to happen before anything is checked.
        w.Frame(3);

        EXPECT_EQ(static_cast<bool>(object), c.objectStays);
        // Holds in all four cases: even where the node stays, the bridge on it has been removed.
        EXPECT_TRUE(w.converted().empty());
        EXPECT_EQ(entity.IsAlive(), c.entityStays);
        if (c.entityStays) {
            EXPECT_EQ(w.world().AddOrGet<game::ReloadTime>(entity).delayForAttack, 2.0f);
        }
    }
}

TEST_F(ConvertedLevel, UnloadingTheLevelLeavesNoEntityWhicheverGoesFirst) {
    w.app().Scenes().Register("Empty", [](engine::Scene&) {});
    // The order of teardown decides whether the object ends its entity in a living world or finds
    // that world already gone; both have to finish without a log line.
    for (bool objectFirst : {true, false}) {
        SCOPED_TRACE(objectFirst ? "the object goes before the level driver" : "the world goes first");
        ConvertedPlan plan;
        plan.components = {Reload(2), RecordValue::Of(game::Health{1})};
        plan.first = objectFirst;
        game::MonoEntity& gate = LoadAndStart(plan);
        ecs::Entity entity = gate.Entity;
        w.log.Clear();

        w.app().Scenes().LoadNow("Empty");  // the level's world goes with it
        // A handle kept past its world has to answer for itself: not alive, and no world to
        // return.
        EXPECT_FALSE(entity.IsAlive());
        EXPECT_EQ(entity.GetWorld(), nullptr);
        // The converter must let go of the world too, or a later object would convert into one
        // that no longer exists.
        EXPECT_FALSE(game::MonoConverter::HasWorld());
        EXPECT_TRUE(w.log.Lines().empty()) << w.log.Lines().front();
    }
}

// Mistakes found when the object starts: nothing is made, and one line says why.
TEST(MonoEntityStart, AnEmptyEntryOrNoLevelWorldIsASceneErrorAndMakesNothing) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({game::PointType::Head}));
    w.Frame();
    ecs::World& level = w.world();
    // A world that has already been destroyed takes the place of a level's world in the second
    // case.
    ecs::World gone;
    gone.Destroy();

    struct Case {
        const char* what;
        std::vector<RecordValue> components;
        ecs::World* world;
        const char* message;
    } cases[] = {
        {"empty entry", {Reload(1), RecordValue()}, &level, "MonoEntity on 'Gate': component 1 is empty"},
        {"no level world",
         {Reload(1)},
         &gone,
         "MonoEntity on 'Gate' has no level world to convert into (it is not in a level scene)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::MonoConverter::Init(*c.world);
        // Counted in the level's world in both cases, so an entity made there by mistake shows
        // even when the converter points elsewhere.
        size_t entities = level.EntityCount();
        w.log.Clear();
        auto& gate = engine::Node::Create("Gate").Add<game::MonoEntity>();
        // Set after adding the behaviour but before the frame, since the list is read only when
        // the object starts.
        gate.Components = c.components;
        w.Frame();
        // A failed start leaves the gate as it was. In the first case entry 0 is a valid record,
        // yet nothing is made from it, because entry 1 is empty.
        EXPECT_FALSE(gate.converted);
        EXPECT_TRUE(gate.Entity.IsEmpty());
        EXPECT_EQ(gate.node().Name(), "Gate");
        EXPECT_EQ(level.EntityCount(), entities);
        // Must stop here if the log is empty, as the next line reads its first entry.
        ASSERT_EQ(w.log.Lines().size(), 1u);
        EXPECT_NE(w.log.Lines()[0].find(c.message), std::string::npos) << w.log.Lines()[0];
        // Removed at once, so this gate is gone before the next case creates its own.
        engine::Node::DestroyImmediate(gate.node());
    }
    // The destroyed world is declared after w and so ends before it. Without this the converter
    // would still refer to it while w is torn down.
    game::MonoConverter::Init(level);
}

// Component lists written by the designer in a scene file, converted into a world of the test's own.
struct ComponentListFile : ::testing::Test {
    fixture::TempDataDirectory data{"bridge", {"scenes"}};
    ecs::World world;  // outlives the app, whose objects end their entities in it
    // Members are destroyed in reverse order, so the app goes first only because it is declared
    // last.
    engine::App app;

    void SetUp() override {
        // Has to come before a scene is loaded, as the type names in the file are looked up among
        // the registered types.
        game::RegisterGameTypes();
        game::MonoConverter::Init(world);
    }
    // The text is pasted in unchanged, so it may be the wrong kind of value but must be valid
    // JSON. Gate is node 0 and its MonoEntity is behaviour 0, which fixes the path in the expected
    // errors. Door comes after Gate, so a reference to it points forward in the file.
    void WriteGate(const std::string& components) {
        data.Write("scenes/Gate.json", R"({"nodes": [
            {"name": "Gate", "behaviours": [{"type": "MonoEntity", "Components": )" +
                                           components + R"(}]},
            {"name": "Door", "behaviours": [{"type": "BoxCollider", "isTrigger": true}]}]})");
    }
};

TEST_F(ComponentListFile, EachEntryArrivesWithItsOwnTypeAndValuesAndNamesResolvedOnceTheSceneExists) {
    WriteGate(R"([{"type": "ReloadTime", "delayForAttack": 2.5},
                  {"type": "OnTriggerEnter", "value": "Door"},
                  {"type": "ChangeStateEvent", "NewGameState": "Playing"},
                  {"type": "Controllabe"}])");
    app.Scenes().LoadNow("Gate");
    app.Frame(1.0f / 60.0f);

    auto* gate = app.Scenes().ActiveScene().FindAll<game::MonoEntity>().at(0);
    ASSERT_TRUE(gate->Entity.IsAlive());
    EXPECT_EQ(world.AddOrGet<game::ReloadTime>(gate->Entity).delayForAttack, 2.5f);
    // The file names a node, but the record holds that node's collider; a BoxCollider is found
    // through its base type.
    EXPECT_EQ(world.AddOrGet<game::OnTriggerEnter>(gate->Entity).value.Get(),
              app.Scenes().ActiveScene().Find("Door")->Get<engine::Collider>());
    EXPECT_EQ(world.AddOrGet<game::ChangeStateEvent>(gate->Entity).NewGameState, game::GameState::Playing);
    EXPECT_TRUE(world.Has<game::Controllabe>(gate->Entity));
    EXPECT_EQ(world.ComponentCount(gate->Entity), 4u);
}

TEST_F(ComponentListFile, BadListsAreReportedWhenTheSceneLoads) {
    const std::string at = "/nodes/0/behaviours/0/Components/";
    // Gate exists but has no collider, so naming it fails just as a wrong type would. Entries are
    // counted from zero, so the null in the first list is reported at 1.
    const std::pair<const char*, std::string> cases[] = {
        {R"([{"type": "ReloadTime"}, null])",
         at + R"(1: expected a component {"type": name, fields...}, got null)"},
        {R"([{"type": "ReloadTimes"}])",
         at + R"(0/type: expected a registered component type, got "ReloadTimes")"},
        {R"([{"delayForAttack": 1}])", at + "0/type: expected a value, but it is missing"},
        {R"([{"type": "ReloadTime", "delay": 1}])",
         at + R"(0/delay: expected a field of ReloadTime (delayForAttack), got "delay")"},
        {R"([{"type": "ReloadTime", "delayForAttack": "soon"}])",
         at + R"(0/delayForAttack: expected a number, got "soon")"},
        {R"([{"type": "OnTriggerEnter", "value": "Gate"}])",
         at + R"(0/value: expected the path of a node with a Collider, got "Gate")"},
        {R"({"type": "ReloadTime"})", "/nodes/0/behaviours/0/Components: expected an array"},
    };
    for (auto& [components, message] : cases) {
        SCOPED_TRACE(components);
        WriteGate(components);
        // Stays in place if the load doesn't throw, so the comparison below fails with a readable
        // text.
        std::string error = "(no error)";
        try {
            app.Scenes().LoadNow("Gate");
        } catch (const engine::DataError& e) {
            error = e.what();
        }
        // Searching backwards from position 0 can only match at the start, so the error must begin
        // with the file and the message but may go on after them.
        EXPECT_EQ(error.rfind(data.FileOf("scenes/Gate.json") + ": " + message, 0), 0u) << error;
    }
}

}  // namespace
