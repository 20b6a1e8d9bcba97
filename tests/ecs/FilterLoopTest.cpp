/*
 * Compares the ways of looping over a filter with what the world itself holds for each member.
 * Populate lays out entities, Read turns one loop into rows, Expected builds the same rows by
 * asking the world, and ExpectLoopsAgree compares the two. The tests apply this to fixed layouts,
 * to changes made between loops and to changes made inside a loop, which wait until that loop
 * ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecs/World.h"

// Whichever way the members' components lie in their pools (side by side, split by excluded
// entities, across a pool page, scattered), every way of reading a filter hands each member its own
// components.
namespace {

struct A {
    int value;
};
struct B {
    int value;
    int spare;  // a size of its own, unlike A's
};
// Carries no data; it serves only to shut an entity out of a filter.
struct X {};

using AB = ecs::Filter<ecs::Inc<A, B>>;
using ABNotX = ecs::Filter<ecs::Inc<A, B>, ecs::Exc<X>>;

enum class Form { RangeFor, Each };
const Form kForms[] = {Form::RangeFor, Form::Each};
const char* Name(Form form) {
    return form == Form::RangeFor ? "range-for" : "Each";
}

// Holds addresses, and the default comparison compares those and not the values behind them, so a
// loop that hands out another entity's component fails even if the numbers match.
struct Row {
    ecs::Entity entity;
    A* a;
    B* b;
    bool operator==(const Row&) const = default;
};

// Runs the same visitor through either form, so each test body is written once.
template <class F>
void Loop(F& filter, Form form, const std::function<void(ecs::Entity, A&, B&)>& visit) {
    if (form == Form::RangeFor) {
        for (auto [entity, a, b] : filter) visit(entity, a, b);
    } else {
        filter.Each([&](ecs::Entity entity, A& a, B& b) { visit(entity, a, b); });
    }
}

template <class F>
std::vector<Row> Read(F& filter, Form form) {
    std::vector<Row> rows;
    Loop(filter, form, [&](ecs::Entity e, A& a, B& b) { rows.push_back({e, &a, &b}); });
    return rows;
}

// What the loops must give: the members in order, each with the components the world holds for it.
template <class F>
std::vector<Row> Expected(ecs::World& world, F& filter) {
    std::vector<Row> rows;
    for (size_t i = 0; i < filter.Size(); ++i) {
        ecs::Entity e = filter.GetEntity(i);
        // A member already has both components, so AddOrGet only looks them up here and adds
        // nothing.
        rows.push_back({e, &world.AddOrGet<A>(e), &world.AddOrGet<B>(e)});
        // The index in Get follows the order inside Inc: 0 is A, 1 is B. This covers reading by
        // position, beside the two loop forms.
        EXPECT_EQ(&filter.template Get<0>(i), rows.back().a) << "member " << i;
        EXPECT_EQ(&filter.template Get<1>(i), rows.back().b) << "member " << i;
    }
    return rows;
}

template <class F>
void ExpectLoopsAgree(ecs::World& world, F& filter, const std::string& what) {
    // Taken once, before the loops, so all four reads are held to the same rows.
    std::vector<Row> expected = Expected(world, filter);
    for (Form form : kForms) {
        // Twice: the first loop after a change may bring the runs up to date, the second reads them.
        EXPECT_EQ(Read(filter, form), expected) << what << ", " << Name(form);
        EXPECT_EQ(Read(filter, form), expected) << what << ", " << Name(form) << ", again";
    }
}

// Entities 0..n-1 with A and B (values = index), where `excluded(i)` also gets X and `withB(i)`
// decides who gets B at all.
std::vector<ecs::Entity> Populate(ecs::World& world, int n, const std::function<bool(int)>& excluded,
                                  const std::function<bool(int)>& withB) {
    std::vector<ecs::Entity> entities;
    for (int i = 0; i < n; ++i) {
        ecs::Entity e = world.NewEntity();
        // Everyone gets an A, so an entity refused a B still takes up a place among the As without
        // being a member.
        world.AddOrGet<A>(e).value = i;
        if (withB(i)) world.AddOrGet<B>(e).value = i;
        if (excluded(i)) world.AddOrGet<X>(e);
        entities.push_back(e);
    }
    return entities;
}

struct Layout {
    const char* name;
    int entities;
    std::function<bool(int)> excluded;
    std::function<bool(int)> withB;
};

const auto kNone = [](int) { return false; };
const auto kAll = [](int) { return true; };

// Excluding every i with i % 10 == 9 leaves runs of nine, 0 to 8, then 10 to 18. A B on one in ten
// gives 100 members that lie ten apart among the As. Long runs, then scattered has 300 members in
// a row, followed by 300, 303, 306 and so on, 400 in all. The last layout has 1714 runs of six and
// a final one of two.
const Layout kLayouts[] = {
    {"a few members", 5, kNone, kAll},
    {"one long run", 300, kNone, kAll},
    {"across a pool page", 5000, kNone, kAll},
    {"every tenth excluded", 400, [](int i) { return i % 10 == 9; }, kAll},
    {"every other excluded", 400, [](int i) { return i % 2 == 1; }, kAll},
    {"B on one in ten", 1000, kNone, [](int i) { return i % 10 == 0; }},
    {"long runs, then scattered", 600, kNone, [](int i) { return i < 300 || i % 3 == 0; }},
    {"thousands of short runs", 12000, [](int i) { return i % 7 == 6; }, kAll},
};

TEST(FilterLoopTest, EveryFormGivesEachMemberItsOwnComponents) {
    for (const Layout& layout : kLayouts) {
        ecs::World world;
        // The filter is first asked for after this, so it has to pick up entities that already
        // exist.
        Populate(world, layout.entities, layout.excluded, layout.withB);
        ExpectLoopsAgree(world, world.GetFilter<ecs::Inc<A, B>, ecs::Exc<X>>(), layout.name);
    }
}

TEST(FilterLoopTest, LoopsFollowMembersLeavingAndJoiningAnywhere) {
    // Gets the entities in the order they were created, including those that were never members.
    struct Change {
        const char* name;
        std::function<void(ecs::World&, std::vector<ecs::Entity>&)> apply;
    };
    // Each change reaches into the middle of the members, whatever the layout's size.
    const Change changes[] = {
        {"the last leaves", [](ecs::World& w, auto& e) { w.Destroy(e.back()); }},
        {"one in the middle leaves", [](ecs::World& w, auto& e) { w.Destroy(e[e.size() / 2]); }},
        {"the first leaves", [](ecs::World& w, auto& e) { w.Del<B>(e[0]); }},
        {"every third leaves",
         [](ecs::World& w, auto& e) {
             for (size_t i = 0; i < e.size(); i += 3) w.Destroy(e[i]);
         }},
        {"the excluded are let in",
         [](ecs::World& w, auto& e) {
             for (size_t i = 0; i < e.size(); i += 2) w.Del<X>(e[i]);
         }},
        {"members are shut out and some let in again",
         [](ecs::World& w, auto& e) {
             // Entities 1, 8, 15, 22 and so on are shut out; then 1, 15, 29 and so on are let in
             // again, so 1 returns while 8 stays out.
             for (size_t i = 1; i < e.size(); i += 7) w.AddOrGet<X>(e[i]);
             for (size_t i = 1; i < e.size(); i += 14) w.Del<X>(e[i]);
         }},
        {"a leaver comes back with new components",
         [](ecs::World& w, auto& e) {
             ecs::Entity back = e[e.size() / 3];
             w.AddOrGet<X>(back);  // keeps it alive meanwhile
             w.Del<A>(back);
             w.Del<B>(back);
             // B comes back before A, the reverse of the order in Populate. The entity isn't a
             // member until X is removed as the last step.
             w.AddOrGet<B>(back).value = 7;
             w.AddOrGet<A>(back).value = 7;
             w.Del<X>(back);
         }},
        {"newcomers join after a leave",
         [](ecs::World& w, auto& e) {
             // The leave comes first, so that newcomers may take over what it freed.
             w.Destroy(e[e.size() / 4]);
             for (int i = 0; i < 50; ++i) {
                 ecs::Entity n = w.NewEntity();
                 w.AddOrGet<A>(n).value = 1000 + i;
                 w.AddOrGet<B>(n).value = 1000 + i;
             }
         }},
    };
    for (const Layout& layout : kLayouts) {
        for (const Change& change : changes) {
            // A new world for each pair of layout and change, 64 in all, so no change builds on
            // another.
            ecs::World world;
            std::vector<ecs::Entity> entities =
                Populate(world, layout.entities, layout.excluded, layout.withB);
            auto& filter = world.GetFilter<ecs::Inc<A, B>, ecs::Exc<X>>();
            Read(filter, Form::Each);  // the runs exist before the change
            change.apply(world, entities);
            ExpectLoopsAgree(world, filter, std::string(layout.name) + ", " + change.name);
        }
    }
}

// Random joins and leaves, some queued while a loop runs, checked against the world after each round.
TEST(FilterLoopTest, LoopsAgreeWithTheWorldThroughRandomChurn) {
    ecs::World world;
    // The fixed seed repeats the same sequence on every run, so a failing round can be reached
    // again.
    std::mt19937 random(17);
    std::vector<ecs::Entity> entities;
    auto& both = world.GetFilter<ecs::Inc<A, B>>();
    auto& notX = world.GetFilter<ecs::Inc<A, B>, ecs::Exc<X>>();
    // Makes one random change. It is also called from inside a loop over one of the filters, so it
    // must work while joins and leaves are being queued.
    auto step = [&] {
        unsigned op = random() % 8;
        // Two values of eight create an entity; an empty list does so whatever was drawn, since
        // the other operations need one to work on.
        if (entities.empty() || op < 2) {
            ecs::Entity e = world.NewEntity();
            world.AddOrGet<A>(e).value = static_cast<int>(random() % 1000);
            world.AddOrGet<B>(e).value = static_cast<int>(random() % 1000);
            entities.push_back(e);
            return;
        }
        ecs::Entity& e = entities[random() % entities.size()];
        // Entities die through Destroy or by losing their last component. A dead one is
        // overwritten by the last in the list, which is then dropped; that uses up the step
        // without touching the world.
        if (!e.IsAlive()) {
            e = entities.back();
            entities.pop_back();
            return;
        }
        // Here op is 2 to 7, so the default case is 7 alone.
        switch (op) {
            case 2:
                world.Del<A>(e);
                break;
            case 3:
                world.Del<B>(e);
                break;
            case 4:
                // Gives back an A removed earlier, which can make the entity a member again; if it
                // still has one, nothing changes.
                world.AddOrGet<A>(e);
                break;
            case 5:
                world.AddOrGet<X>(e);
                break;
            case 6:
                world.Del<X>(e);
                break;
            default:
                world.Destroy(e);
                break;
        }
    };
    for (int i = 0; i < 300; ++i) step();
    for (int round = 0; round < 200; ++round) {
        int changes = static_cast<int>(random() % 40);
        if (round % 3 == 0) {
            // Changes made inside a loop wait for its end, whichever form runs it.
            int done = 0;
            // Rounds 0, 3, 6, 9 are alternately even and odd, so both forms take their turn at
            // running the changes.
            Loop(notX, kForms[round % 2], [&](ecs::Entity, A&, B&) {
                // Counts visits, so a loop makes at most as many changes as it has members, even
                // if more were drawn.
                if (done++ < changes) step();
            });
        } else {
            for (int i = 0; i < changes; ++i) step();
        }
        std::string what = "round " + std::to_string(round);
        ExpectLoopsAgree(world, both, what + ", A and B");
        ExpectLoopsAgree(world, notX, what + ", A and B without X");
        for (ecs::Entity e : entities) {
            if (!e.IsAlive()) continue;
            bool member = world.Has<A>(e) && world.Has<B>(e) && !world.Has<X>(e);
            size_t found = 0;
            // Counts matches instead of stopping at the first, so an entity listed twice fails as
            // well.
            for (size_t i = 0; i < notX.Size(); ++i) found += notX.GetEntity(i) == e;
            ASSERT_EQ(found, member ? 1u : 0u) << what;
        }
    }
}

TEST(FilterLoopTest, EachHoldsTheLockLikeTheRangeFor) {
    ecs::World world;
    for (int i = 0; i < 40; ++i) {
        ecs::Entity e = world.NewEntity();
        world.AddOrGet<A>(e).value = i;
        world.AddOrGet<B>(e).value = i;
    }
    auto& filter = world.GetFilter<ecs::Inc<A, B>>();
    std::vector<int> seen;
    filter.Each([&](ecs::Entity entity, A& a, B&) {
        EXPECT_TRUE(filter.IsLocked());
        seen.push_back(a.value);
        // Each visit removes the current member and adds a new one, so a loop that took changes at
        // once would lose its place or never end.
        world.Destroy(entity);  // its values stay readable until the loop ends
        ecs::Entity newcomer = world.NewEntity();
        world.AddOrGet<A>(newcomer).value = 100 + a.value;
        world.AddOrGet<B>(newcomer);
        EXPECT_EQ(filter.Size(), 40u) << "joins and leaves wait for the end of the loop";
    });
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) expected.push_back(i);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(filter.IsLocked());
    // Forty left and forty joined, so the size alone doesn't show that anything happened; the sum
    // below does.
    ASSERT_EQ(filter.Size(), 40u);
    int sum = 0;
    filter.Each([&](ecs::Entity, A& a, B&) { sum += a.value; });
    // 4000 + 780 = 4780. Had the old members stayed instead, the sum would be 780.
    EXPECT_EQ(sum, 40 * 100 + 39 * 40 / 2) << "only the newcomers are members now";

    // The fault comes on the first visit, after one destroy was queued. Leaving through an
    // exception has to release the lock and still apply that leave: 40 - 1 = 39.
    EXPECT_THROW(filter.Each([&](ecs::Entity entity, A&, B&) {
        world.Destroy(entity);
        throw std::runtime_error("fault");
    }),
                 std::runtime_error);
    EXPECT_FALSE(filter.IsLocked());
    EXPECT_EQ(filter.Size(), 39u) << "the leave queued before the fault is applied";
}

TEST(FilterLoopTest, LoopInsideALoopOfTheSameFilterSeesTheSameMembers) {
    ecs::World world;
    Populate(
        world, 100, [](int i) { return i % 10 == 9; }, kAll);
    auto& filter = world.GetFilter<ecs::Inc<A, B>, ecs::Exc<X>>();
    std::vector<Row> outer = Expected(world, filter);
    for (Form outerForm : kForms) {
        for (Form innerForm : kForms) {
            std::vector<Row> seen;
            Loop(filter, outerForm, [&](ecs::Entity e, A& a, B& b) {
                seen.push_back({e, &a, &b});
                // On the third of 90 members a full inner loop starts and ends. The outer one must
                // then go on with the fourth, so the inner loop's end must not disturb it.
                if (seen.size() == 3) {
                    EXPECT_EQ(Read(filter, innerForm), outer);
                }
            });
            EXPECT_EQ(seen, outer) << Name(outerForm) << " around " << Name(innerForm);
        }
    }
}

TEST(FilterLoopTest, EmptyFilterCallsNothing) {
    ecs::World world;
    auto& filter = world.GetFilter<ecs::Inc<A, B>>();
    int calls = 0;
    filter.Each([&](ecs::Entity, A&, B&) { ++calls; });
    // The 1 is added so that even a member whose value is 0 would be noticed.
    for (auto [entity, a, b] : filter) calls += a.value + 1;
    EXPECT_EQ(calls, 0);
    // A loop without members must give up its lock too, or later joins would wait forever.
    EXPECT_FALSE(filter.IsLocked());
}

}  // namespace
