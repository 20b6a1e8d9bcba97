/*
 * Checks plain structs used as records: a JSON list of mixed types is read into RecordValue
 * entries and written back, bad entries are reported, and a value is copied onto an ECS entity
 * whose components are then visited by type. The fixture registers both record types before a test
 * runs. The list tests go through ReadList, which reads a Holder's field and then runs the load's
 * deferred work, so that references given as paths are set.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/data/RecordTypes.h"

using namespace engine;

namespace {

// Calm comes first, so a zeroed Gauge is Calm.
enum class Mood { Calm, Angry };

// Plain records, listing their fields as behaviours do.
struct Gauge {
    // No member has an initialiser: Gauge stays an aggregate, and the zeros for fields left out
    // come from how the record is created.
    float level;
    int count;
    Mood mood;
    Vec3 at;
    Ref<Node> anchor;
    std::vector<Ref<Node>> trail;

    static void Fields(FieldBinder& b) {
        b.Field("level", &Gauge::level);
        // The bound applies to a count the JSON gives; one left out stays 0.
        b.Field("count", &Gauge::count, Limits::AtLeast(1));
        b.Field("mood", &Gauge::mood, {"Calm", "Angry"});
        b.Field("at", &Gauge::at);
        b.Field("anchor", &Gauge::anchor);
        b.Field("trail", &Gauge::trail);
    }
};

// Has no Fields function at all, so a key beside its type is refused.
struct Marker {};

// A behaviour holding a list of records of any registered type.
struct Holder : Behaviour {
    std::vector<RecordValue> Records;
    static void Fields(FieldBinder& b) { b.Field("Records", &Holder::Records); }
};

struct RecordTypesTest : ::testing::Test {
    App app;
    // Runs for each test, so the same names are registered again each time.
    void SetUp() override {
        RecordTypes::Register<Gauge>("Gauge");
        RecordTypes::Register<Marker>("Marker");
    }

    // Reads `records` as a Holder's field on node "Holder", in a load whose tree ends with node "Later".
    std::vector<RecordValue> ReadList(const std::string& records) {
        // scene.json is only a name here; it opens the messages the tests compare.
        auto document = JsonDocument::Parse(R"({"Records": )" + records + "}", "scene.json");
        Node& holderNode = Node::Create("Holder");
        Holder& holder = holderNode.Add<Holder>();
        LoadContext load;
        // A path such as Later cannot be resolved yet, so its lookup is left in `load`.
        FieldBinder::Of<Holder>().Read(holder, document.Root(),
                                       {&holderNode, {&app.Scenes().ActiveScene()}, &load}, "Holder", {});
        Node::Create("Later");  // named by the list before it exists
        // Has to come after Later exists and before the copy below, which would otherwise hold
        // unset references.
        load.RunDeferred();
        return holder.Records;
    }
};

TEST_F(RecordTypesTest, AListKeepsEachEntrysTypeAndValuesAndWritesThemBack) {
    auto records = ReadList(R"([{"type": "Gauge", "level": 2.5, "count": 3, "mood": "Angry", "at": [1, 2, 3],
                                 "anchor": "Later", "trail": ["Later", "Holder"]},
                                {"type": "Marker"}, {"type": "Gauge"}])");
    ASSERT_EQ(records.size(), 3u);
    const Gauge* gauge = records[0].As<Gauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->level, 2.5f);
    EXPECT_EQ(gauge->count, 3);
    EXPECT_EQ(gauge->mood, Mood::Angry);
    EXPECT_EQ(gauge->at, Vec3(1, 2, 3));
    ASSERT_TRUE(gauge->anchor);
    EXPECT_EQ(gauge->anchor->Name(), "Later");
    ASSERT_EQ(gauge->trail.size(), 2u);
    EXPECT_EQ(gauge->trail[1]->Name(), "Holder");
    EXPECT_EQ(records[1].Type()->name, "Marker");
    // Asking for the wrong type gives null.
    EXPECT_EQ(records[1].As<Gauge>(), nullptr);
    EXPECT_EQ(records[2].As<Gauge>()->count, 0);  // fields left out are zero

    // Compared as JSON, so key order does not matter; references are written as paths again.
    EXPECT_EQ(records[0].Write(), nlohmann::json::parse(R"({"type": "Gauge", "level": 2.5, "count": 3,
        "mood": "Angry", "at": [1, 2, 3], "anchor": "Later", "trail": ["Later", "Holder"]})"));
    EXPECT_EQ(records[1].Write(), nlohmann::json::parse(R"({"type": "Marker"})"));
    EXPECT_TRUE(RecordValue().Write().is_null());
}

TEST_F(RecordTypesTest, BadEntriesNameTheirPlaceAndWhatWasExpected) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([null])", R"(scene.json: /Records/0: expected a component {"type": name, fields...}, got null)"},
        {R"([{"type": "Gage"}])",
         R"(scene.json: /Records/0/type: expected a registered component type, got "Gage")"},
        {R"([{"type": "Marker", "level": 1}])",
         R"(scene.json: /Records/0/level: expected a field of Marker (it has none), got "level")"},
        {R"([{"type": "Gauge", "count": 0}])",
         R"(scene.json: /Records/0/count: expected a whole number of at least 1, got 0)"},
        {R"([{"type": "Gauge", "mood": "Sad"}])",
         R"(scene.json: /Records/0/mood: expected one of Calm, Angry, got "Sad")"},
        {R"([{"type": "Gauge", "anchor": "Nowhere"}])",
         R"(scene.json: /Records/0/anchor: expected the path of a node in this scene, got "Nowhere")"},
    };
    for (auto [records, message] : cases) {
        // Shows up in the comparison if nothing is thrown.
        std::string error = "(no error)";
        try {
            ReadList(records);
        } catch (const DataError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, message);
    }
}

TEST_F(RecordTypesTest, AddingAValueOverwritesTheWholeRecordAndCopiesStayApart) {
    ecs::World world;
    ecs::Entity entity = world.NewEntity();
    // The fields checked below all start non-zero, so a leftover would show.
    world.AddOrGet<Gauge>(entity) = Gauge{9, 5, Mood::Angry, Vec3(1), nullptr, {}};

    Gauge given{};
    given.level = 2.5f;
    RecordValue value = RecordValue::Of(given);
    value.AddTo(world, entity);
    const Gauge& added = world.AddOrGet<Gauge>(entity);
    EXPECT_EQ(added.level, 2.5f);
    EXPECT_EQ(added.count, 0);  // overwritten, not kept from before
    EXPECT_EQ(added.mood, Mood::Calm);
    EXPECT_EQ(added.at, Vec3(0));

    RecordValue copy = value;
    // Must reach neither the value it was copied from nor the component.
    copy.As<Gauge>()->level = 7;
    EXPECT_EQ(value.As<Gauge>()->level, 2.5f);
    EXPECT_EQ(world.AddOrGet<Gauge>(entity).level, 2.5f);
}

TEST_F(RecordTypesTest, AnEntitysComponentsAreVisitedByTypeNameWhateverTheOrderTheyCameIn) {
    ecs::World world;
    ecs::Entity entity = world.NewEntity();
    // Added before Gauge, against the name order, so the order of adding cannot pass for it.
    world.AddOrGet<Marker>(entity);
    world.AddOrGet<Gauge>(entity).level = 1.5f;
    world.AddOrGet<int>(entity);  // not a registered record: not visited

    std::vector<std::string> names;
    RecordTypes::VisitComponents(world, entity,
                                 [&](const RecordType& type, const void*) { names.push_back(type.name); });
    EXPECT_EQ(names, (std::vector<std::string>{"Gauge", "Marker"}));
    EXPECT_EQ(RecordTypes::WriteComponents(world, entity)["Gauge"]["level"], 1.5);
    EXPECT_TRUE(RecordTypes::WriteComponents(world, entity)["Marker"].empty());

    world.Destroy(entity);
    names.clear();
    // A destroyed entity may still be asked about; the callback is not run.
    RecordTypes::VisitComponents(world, entity,
                                 [&](const RecordType& type, const void*) { names.push_back(type.name); });
    EXPECT_TRUE(names.empty());
}

}  // namespace
