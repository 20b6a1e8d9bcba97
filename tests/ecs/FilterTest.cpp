/*
 * Exercises filters, the lists of entities that have all the included components and none of the
 * excluded ones, which a world keeps up to date as components come and go. The fixture gives each
 * test its own world; tests change it through NewEntity, AddOrGet, Del and Destroy, then read a
 * filter by index or with a range-for loop. Such a loop locks the filter: joins and leaves wait in
 * a queue until the outermost loop ends, normally or by an exception. Member order is checked too,
 * since a leaving member's place goes to the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ecs/World.h"

namespace {

struct A {
    int value;
};
struct B {
    int value;
};
struct C {};
struct D {};

using AB_notC = ecs::Filter<ecs::Inc<A, B>, ecs::Exc<C>>;

class FilterTest : public ::testing::Test {
  protected:
    // Copies the handles in index order, so tests can check order and duplicates as well as
    // membership.
    std::vector<ecs::Entity> Members(ecs::FilterBase& filter) {
        std::vector<ecs::Entity> out;
        for (size_t i = 0; i < filter.Size(); ++i) out.push_back(filter.GetEntity(i));
        return out;
    }
    // The entity has A and nothing else, so deleting A later also destroys it.
    ecs::Entity WithA(int value) {
        ecs::Entity e = world.NewEntity();
        world.AddOrGet<A>(e).value = value;
        return e;
    }
    ecs::World world;
};

TEST_F(FilterTest, MembershipFollowsComponentsAsTheyComeAndGo) {
    struct Case {
        const char* name;
        bool a, b, c, d;
        bool member;
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, false},
        {"only A", true, false, false, false, false},
        {"A and B", true, true, false, false, true},
        {"A, B and excluded C", true, true, true, false, false},
        {"A, B and unrelated D", true, true, false, true, true},
        {"B and C", false, true, true, false, false},
    };
    auto& filter = world.GetFilter<ecs::Inc<A, B>, ecs::Exc<C>>();
    for (const Case& c : cases) {
        // Built up, then torn down again: the filter must agree at each stage.
        ecs::Entity e = world.NewEntity();
        world.AddOrGet<D>(e);  // keeps the entity alive while the rest comes and goes
        // A comes last, so the pair is completed only once C is in place: the row with the
        // excluded C must not be a member yet, and joins when C is deleted below.
        if (c.c) world.AddOrGet<C>(e);
        if (c.b) world.AddOrGet<B>(e);
        if (c.a) world.AddOrGet<A>(e);
        // In the row "nothing" D is the last component, so this destroys the entity, and the Del
        // and Destroy calls below get a dead handle, which they must ignore.
        if (!c.d) world.Del<D>(e);
        auto members = Members(filter);
        EXPECT_EQ(std::count(members.begin(), members.end(), e), c.member ? 1 : 0) << c.name;
        // The extra parentheses keep the commas between template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((&world.GetFilter<ecs::Inc<A, B>, ecs::Exc<C>>()), &filter);
        world.Del<C>(e);
        members = Members(filter);
        EXPECT_EQ(std::count(members.begin(), members.end(), e), c.a && c.b ? 1 : 0)
            << c.name << " without C";
        world.Destroy(e);
        EXPECT_TRUE(filter.Empty()) << c.name;
    }
}

TEST_F(FilterTest, FilterMadeLaterFindsExistingEntitiesAndSameListsShareOneObject) {
    ecs::Entity e = WithA(1);
    world.AddOrGet<B>(e);
    ecs::Entity excluded = WithA(2);
    world.AddOrGet<B>(excluded);
    world.AddOrGet<C>(excluded);
    AB_notC& filter = world.GetFilter<ecs::Inc<A, B>, ecs::Exc<C>>();
    EXPECT_EQ(Members(filter), std::vector<ecs::Entity>{e});
    EXPECT_EQ(static_cast<ecs::FilterBase*>(&world.GetFilter<ecs::Inc<A, B>>()),
              static_cast<ecs::FilterBase*>(&world.GetFilter<ecs::Inc<A, B>, ecs::Exc<>>()));
    // Filters with different lists are different types, so their addresses are compared through
    // the common base.
    EXPECT_NE(static_cast<ecs::FilterBase*>(&world.GetFilter<ecs::Inc<A, B>>()),
              static_cast<ecs::FilterBase*>(&filter));
    EXPECT_EQ((world.GetFilter<ecs::Inc<A, B>>().Size()), 2u);
}

TEST_F(FilterTest, LoopGivesWritableReferencesToTheIncludedComponents) {
    ecs::Entity e = WithA(3);
    world.AddOrGet<B>(e).value = 4;
    // The names a and b refer to the stored components, so the writes outlast the loop: A ends at
    // 3 + 4 = 7 and B at 0.
    for (auto [entity, a, b] : world.GetFilter<ecs::Inc<A, B>>()) {
        EXPECT_EQ(entity, e);
        a.value += b.value;
        b.value = 0;
    }
    EXPECT_EQ(world.AddOrGet<A>(e).value, 7);
    EXPECT_EQ(world.AddOrGet<B>(e).value, 0);
}

TEST_F(FilterTest, LeavingMemberIsReplacedByTheLast) {
    std::vector<ecs::Entity> e;
    for (int i = 0; i < 4; ++i) e.push_back(WithA(i));
    auto& filter = world.GetFilter<ecs::Inc<A>>();
    // The last member fills index 1: e0 e1 e2 e3 becomes e0 e3 e2, and a later join goes to the
    // end.
    world.Destroy(e[1]);
    EXPECT_EQ(Members(filter), (std::vector<ecs::Entity>{e[0], e[3], e[2]}));
    ecs::Entity later = WithA(9);
    EXPECT_EQ(Members(filter), (std::vector<ecs::Entity>{e[0], e[3], e[2], later}));
}

TEST_F(FilterTest, DeletingTheIteratedComponentStillVisitsEveryMemberOnce) {
    std::vector<ecs::Entity> events;
    for (int i = 0; i < 6; ++i) events.push_back(WithA(i));
    std::vector<int> seen;
    // Removals wait for the loop's end. Applied at once, the first would move member 5 to index 0
    // while the loop went on to index 1, and 5 would be missed.
    for (auto [entity, a] : world.GetFilter<ecs::Inc<A>>()) {
        seen.push_back(a.value);
        world.Del<A>(entity);  // consumes the event and destroys its entity
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(world.GetFilter<ecs::Inc<A>>().Empty());
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST_F(FilterTest, DeletedMemberKeepsItsOwnValueWhileTheLoopRuns) {
    ecs::Entity first = WithA(10);
    ecs::Entity second = WithA(20);
    std::vector<int> seen;
    for (auto [entity, a] : world.GetFilter<ecs::Inc<A>>()) {
        seen.push_back(a.value);
        if (entity == first) {
            world.Del<A>(second);  // its slot must not be handed to the newcomer below
            WithA(99);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20}));
    // The first entity and the newcomer with 99 remain once the queued leave and join are applied.
    EXPECT_EQ(world.GetFilter<ecs::Inc<A>>().Size(), 2u);
}

TEST_F(FilterTest, EntityJoiningDuringTheLoopIsFirstSeenByTheNextLoop) {
    WithA(1);
    auto& filter = world.GetFilter<ecs::Inc<A>>();
    int visits = 0;
    for (auto [entity, a] : filter) {
        ++visits;
        WithA(a.value + 1);
        EXPECT_EQ(filter.Size(), 1u) << "joins wait for the end of the loop";
    }
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(filter.Size(), 2u);
    std::vector<int> seen;
    for (auto [entity, a] : filter) seen.push_back(a.value);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(FilterTest, QueuedChangesApplyInOrderWhenTheOutermostLockEnds) {
    ecs::Entity x = WithA(1);
    ecs::Entity y = WithA(2);
    world.AddOrGet<B>(y);  // keeps y alive between losing A and getting it back
    auto& filter = world.GetFilter<ecs::Inc<A>>();
    for (auto [outer, a] : filter) {
        // Only the step on x runs the inner loop; the outer one still reaches y afterwards and
        // skips it.
        if (outer != x) continue;
        for (auto [inner, a2] : filter) {
            if (inner == y) {
                world.Del<A>(y);  // leave, then join again: the net result keeps y
                world.AddOrGet<A>(y).value = 5;
                // The queue now reads y leaves, y joins, x leaves. Applied in that order, the list
                // x y becomes x, then x y, then y alone.
                world.Del<A>(x);  // x leaves for good
            }
        }
        EXPECT_EQ(Members(filter), (std::vector<ecs::Entity>{x, y})) << "inner lock ended, outer still held";
    }
    ASSERT_EQ(filter.Size(), 1u);
    EXPECT_EQ(filter.GetEntity(0), y);
    EXPECT_EQ(filter.Get<0>(0).value, 5);
}

TEST_F(FilterTest, LoopLeftByAnExceptionReleasesTheLockAndAppliesTheQueue) {
    WithA(1);
    WithA(2);
    auto& filter = world.GetFilter<ecs::Inc<A>>();
    EXPECT_THROW(
        {
            for (auto [entity, a] : filter) {
                // The removal is queued before the throw, so leaving the loop has to apply it as
                // well as unlock: two members become one.
                world.Del<A>(entity);
                throw std::runtime_error("fault");
            }
        },
        std::runtime_error);
    EXPECT_FALSE(filter.IsLocked());
    EXPECT_EQ(filter.Size(), 1u);
    EXPECT_EQ(world.EntityCount(), 1u);
    WithA(3);
    EXPECT_EQ(filter.Size(), 2u) << "unlocked: changes apply at once again";
}

TEST_F(FilterTest, EntityDestroyedDuringTheLoopLeavesAndItsHandleIsDead) {
    ecs::Entity a = WithA(1);
    ecs::Entity b = WithA(2);
    world.AddOrGet<B>(b);
    std::vector<bool> alive;
    for (auto [entity, comp] : world.GetFilter<ecs::Inc<A>>()) {
        // The entity b is destroyed before its turn but is still visited, because its leaving is
        // queued; its handle already reads as dead.
        if (entity == a) world.Destroy(b);
        alive.push_back(entity.IsAlive());
    }
    EXPECT_EQ(alive, (std::vector<bool>{true, false}));
    EXPECT_EQ(Members(world.GetFilter<ecs::Inc<A>>()), std::vector<ecs::Entity>{a});
}

}  // namespace
