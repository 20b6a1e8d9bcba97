/*
 * Exercises the world itself: entity handles, component storage and the end of a world's life. A
 * handle carries an id, a generation and a tie to its world, and all three must match a live
 * entity for it to count as alive. Freed ids are reused with a new generation, so old handles go
 * dead instead of reaching the newcomer. On a dead handle Has answers false, Del and Destroy do
 * nothing, and AddOrGet throws. Components keep their address while the pool grows, and an entity
 * disappears with its last component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ecs/World.h"

namespace {

struct Health {
    float value;
    int hits;
};
struct Marker {};
// Records in `log` when the component's value is released.
struct Tracked {
    std::shared_ptr<void> token;
};

// A shared_ptr runs its deleter even when it holds null, so releasing the last copy writes the
// name. The deleter keeps a reference to the log, which must outlive the component; the name is
// copied.
Tracked MakeTracked(std::vector<std::string>& log, std::string name) {
    return Tracked{std::shared_ptr<void>(nullptr, [&log, name](void*) { log.push_back(name); })};
}
// Separate types let one entity hold three tracked values, as it has at most one component of each
// type.
struct TrackedA : Tracked {};
struct TrackedB : Tracked {};
struct TrackedC : Tracked {};

TEST(WorldTest, EmptyHandleIsNeverAliveAndNewEntitiesNeverHaveGenerationZero) {
    ecs::World world;
    ecs::Entity empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsAlive());
    EXPECT_FALSE(world.IsAlive(empty));
    ecs::Entity e = world.NewEntity();
    ecs::Entity zero = e;
    zero.gen = 0;
    EXPECT_FALSE(world.IsAlive(zero));
    // The first id handed out is 0, so an id of 0 does not mark a handle as empty.
    EXPECT_EQ(e.id, 0u);
    EXPECT_NE(e.gen, 0);
    EXPECT_TRUE(e.IsAlive());
    EXPECT_EQ(world.EntityCount(), 1u);  // alive with no components until destroyed
}

TEST(WorldTest, AddOrGetZeroesOnlyOnFirstAdd) {
    ecs::World world;
    ecs::Entity e = world.NewEntity();
    Health& first = world.AddOrGet<Health>(e);
    EXPECT_EQ(first.value, 0.0f);
    EXPECT_EQ(first.hits, 0);
    first = {5.5f, 3};
    Health& again = world.AddOrGet<Health>(e);
    // The second call returns the same object and leaves its values alone.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.value, 5.5f);
    EXPECT_EQ(again.hits, 3);

    // A deleted and re-added component starts from zero again, even in a reused slot.
    world.AddOrGet<Marker>(e);
    world.Del<Health>(e);
    EXPECT_FALSE(world.Has<Health>(e));
    EXPECT_EQ(world.AddOrGet<Health>(e).value, 0.0f);
    EXPECT_EQ(world.AddOrGet<Health>(e).hits, 0);
}

TEST(WorldTest, DeletingTheLastComponentDestroysTheEntityAndItsIdIsReusedFirst) {
    ecs::World world;
    ecs::Entity a = world.NewEntity();
    ecs::Entity b = world.NewEntity();
    ecs::Entity event = world.NewEntity();
    world.AddOrGet<Marker>(a);
    world.AddOrGet<Marker>(event);
    world.AddOrGet<Health>(event);

    world.Del<Marker>(event);
    EXPECT_TRUE(event.IsAlive()) << "one component left";
    world.Destroy(a);
    // The second of two components goes, and the entity with it. It is freed after a, so its id is
    // handed out first.
    world.Del<Health>(event);
    EXPECT_FALSE(event.IsAlive());
    EXPECT_FALSE(a.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    EXPECT_EQ(world.EntityCount(), 1u);

    // Most recently freed first: the event's id, then a's.
    ecs::Entity reused = world.NewEntity();
    EXPECT_EQ(reused.id, event.id);
    EXPECT_NE(reused.gen, event.gen);
    EXPECT_FALSE(event.IsAlive());
    EXPECT_EQ(world.NewEntity().id, a.id);
    // Both new entities took freed ids, so the number of ids stays at three.
    EXPECT_EQ(world.IdCount(), 3u);
}

TEST(WorldTest, StaleHandleNeitherSeesNorTouchesTheEntityThatReusedItsId) {
    ecs::World world;
    ecs::Entity old = world.NewEntity();
    world.AddOrGet<Health>(old).value = 1;
    world.Destroy(old);
    ecs::Entity current = world.NewEntity();
    world.AddOrGet<Health>(current).value = 2;
    ASSERT_EQ(current.id, old.id);

    EXPECT_FALSE(world.Has<Health>(old));
    // Both calls must be ignored: the id now belongs to the current entity, and only the
    // generation tells them apart.
    world.Del<Health>(old);
    world.Destroy(old);
    EXPECT_TRUE(current.IsAlive());
    EXPECT_EQ(world.AddOrGet<Health>(current).value, 2);
    EXPECT_THROW(world.AddOrGet<Health>(old), ecs::Error);
}

TEST(WorldTest, GenerationWrapSkipsZeroAndOlderHandlesStayDead) {
    ecs::World world;
    ecs::Entity first = world.NewEntity();
    world.Destroy(first);
    ecs::Entity second = world.NewEntity();  // generation 2
    ASSERT_EQ(second.gen, 2);
    world.Destroy(second);
    ecs::Entity e;
    bool sawZero = false;
    // Starting after generation 2, 65533 rounds use 3 to 65535 and two more use 1 and 2, so the
    // next entity gets 3.
    for (int i = 0; i < 65535; ++i) {
        e = world.NewEntity();
        sawZero |= e.gen == 0;
        world.Destroy(e);
    }
    EXPECT_FALSE(sawZero);
    e = world.NewEntity();
    EXPECT_EQ(e.id, second.id);
    EXPECT_EQ(e.gen, 3) << "65535 recycles past generation 2, with 0 skipped";
    EXPECT_FALSE(second.IsAlive());
    EXPECT_TRUE(e.IsAlive());
}

TEST(WorldTest, DestroyDeletesComponentsLastAddedFirst) {
    // Declared before the world so that it outlives it, since releasing a component writes here.
    std::vector<std::string> log;
    ecs::World world;
    ecs::Entity e = world.NewEntity();
    // The cast assigns only the base part, as a Tracked does not convert to the derived type. The
    // value replaced is a fresh one without a deleter, so the assignment logs nothing.
    static_cast<Tracked&>(world.AddOrGet<TrackedB>(e)) = MakeTracked(log, "B");
    static_cast<Tracked&>(world.AddOrGet<TrackedA>(e)) = MakeTracked(log, "A");
    static_cast<Tracked&>(world.AddOrGet<TrackedC>(e)) = MakeTracked(log, "C");
    // This logs "A" and takes A out of the order B, A, C. Added again it comes last, so Destroy
    // releases A2, then C, then B.
    world.Del<TrackedA>(e);
    static_cast<Tracked&>(world.AddOrGet<TrackedA>(e)) = MakeTracked(log, "A2");
    world.Destroy(e);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A2", "C", "B"}));
    EXPECT_FALSE(e.IsAlive());
}

TEST(WorldTest, ReferencesStayValidWhileOtherEntitiesGrowThePool) {
    ecs::World world;
    ecs::Entity e = world.NewEntity();
    Health& health = world.AddOrGet<Health>(e);
    health.value = 42;
    for (int i = 0; i < 20000; ++i) world.AddOrGet<Health>(world.NewEntity()).value = static_cast<float>(i);
    // The address is the same after 20000 more components, so growth must not move existing ones.
    EXPECT_EQ(&world.AddOrGet<Health>(e), &health);
    EXPECT_EQ(health.value, 42);
}

TEST(WorldTest, EveryEntityKeepsItsOwnComponentWhileThePoolGrowsOverManyPages) {
    ecs::World world;
    std::vector<ecs::Entity> entities;
    // Makes 20483 entities, each holding its own index, so a mixed-up slot shows as a wrong
    // number.
    for (int i = 0; i < 5 * 4096 + 3; ++i) {
        entities.push_back(world.NewEntity());
        world.AddOrGet<Health>(entities.back()) = {static_cast<float>(i), i};
    }
    // Freed slots are handed out again to the next components.
    for (size_t i = 0; i < entities.size(); i += 3) world.Destroy(entities[i]);
    // Fewer newcomers than the 6828 freed slots. If one were given a slot still in use, its owner
    // would read -1 below.
    for (int i = 0; i < 2000; ++i) world.AddOrGet<Health>(world.NewEntity()).hits = -1;
    for (size_t i = 0; i < entities.size(); ++i) {
        if (i % 3 == 0) continue;
        // A lost component would be added afresh as zero here and fail too, because index 0 is
        // among those skipped.
        ASSERT_EQ(world.AddOrGet<Health>(entities[i]).hits, static_cast<int>(i)) << "entity " << i;
        ASSERT_EQ(world.AddOrGet<Health>(entities[i]).value, static_cast<float>(i)) << "entity " << i;
    }
}

TEST(WorldTest, WorldDestroyKillsEveryHandle) {
    ecs::World world;
    ecs::Entity bare = world.NewEntity();
    ecs::Entity full = world.NewEntity();
    world.AddOrGet<Health>(full);
    // The reference is used again after Destroy, which empties the filter but leaves the object in
    // place until the world itself goes.
    auto& filter = world.GetFilter<ecs::Inc<Health>>();
    world.Destroy();
    EXPECT_TRUE(world.IsDestroyed());
    EXPECT_FALSE(bare.IsAlive());
    EXPECT_FALSE(full.IsAlive());
    EXPECT_EQ(world.EntityCount(), 0u);
    EXPECT_TRUE(filter.Empty());
    EXPECT_FALSE(world.Has<Health>(full));
    EXPECT_THROW(world.NewEntity(), ecs::Error);
}

TEST(WorldTest, HandlesIntoAWorldThatIsGoneReadAsNotAliveWithoutTouchingIt) {
    struct Case {
        const char* what;
        bool free;     // delete the world, not only destroy it
        bool replace;  // then make a new world, which takes the freed one's place
    };
    const Case cases[] = {
        {"destroyed", false, false},
        {"freed", true, false},
        {"freed and replaced", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by pointer so that the world can be freed while handles to it remain.
        auto world = std::make_unique<ecs::World>();
        ecs::Entity kept = world->NewEntity();
        world->AddOrGet<Health>(kept).value = 1;
        ecs::Entity fromFilter = world->GetFilter<ecs::Inc<Health>>().GetEntity(0);
        ASSERT_EQ(fromFilter, kept);
        ASSERT_EQ(kept.GetWorld(), world.get());
        const ecs::WorldRef ref(*world);
        ASSERT_EQ(ref.Get(), world.get());

        world->Destroy();
        // From here the handle and the reference must give their answers without reading the
        // world's memory.
        if (c.free) world.reset();
        if (c.replace) {
            world = std::make_unique<ecs::World>();
            ecs::Entity twin = world->NewEntity();  // the same id and generation as `kept`
            world->AddOrGet<Health>(twin).value = 2;
            ASSERT_EQ(twin.id, kept.id);
            ASSERT_EQ(twin.gen, kept.gen);
            // Id and generation are equal, so only the world they belong to makes the handles
            // differ.
            EXPECT_NE(twin, kept);
            EXPECT_FALSE(world->IsAlive(kept));
            EXPECT_FALSE(world->Has<Health>(kept));
            EXPECT_THROW(world->AddOrGet<Health>(kept), ecs::Error);
            world->Destroy(kept);
            EXPECT_TRUE(twin.IsAlive()) << "a handle of the old world cannot reach the new one";
        }
        EXPECT_FALSE(kept.IsAlive());
        EXPECT_EQ(kept.GetWorld(), nullptr);
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_FALSE(kept.IsEmpty()) << "a handle whose world is gone is not the empty handle";
    }
}

TEST(WorldTest, AHandleOfOneLiveWorldIsNotAliveInAnother) {
    ecs::World first, second;
    ecs::Entity mine = first.NewEntity();
    ecs::Entity theirs = second.NewEntity();
    second.AddOrGet<Health>(theirs).value = 3;
    // Both worlds number from 0, so the id alone would let this handle reach the other world's
    // entity.
    ASSERT_EQ(mine.id, theirs.id);
    EXPECT_FALSE(second.IsAlive(mine));
    EXPECT_FALSE(second.Has<Health>(mine));
    EXPECT_THROW(second.AddOrGet<Marker>(mine), ecs::Error);
    second.Del<Health>(mine);
    second.Destroy(mine);
    EXPECT_EQ(second.AddOrGet<Health>(theirs).value, 3);
    EXPECT_EQ(mine.GetWorld(), &first);
    EXPECT_EQ(theirs.GetWorld(), &second);
}

TEST(WorldTest, EntityAtWalksTheLiveEntitiesWithTheirCurrentGeneration) {
    ecs::World world;
    ecs::Entity a = world.NewEntity(), b = world.NewEntity(), c = world.NewEntity();
    world.AddOrGet<Marker>(a);
    world.AddOrGet<Marker>(b);
    world.AddOrGet<Marker>(c);
    world.Destroy(b);
    ecs::Entity reused = world.NewEntity();  // b's id, a newer generation
    world.AddOrGet<Marker>(reused);
    // Destroyed after the reuse above; otherwise its id, freed last, would have been taken instead
    // of b's.
    world.Destroy(c);

    EXPECT_EQ(world.EntityAt(a.id), a);
    // The id leads to the entity that holds it now, not to the dead handle b.
    EXPECT_EQ(world.EntityAt(b.id), reused);
    EXPECT_TRUE(world.EntityAt(c.id).IsEmpty());  // freed
    EXPECT_TRUE(world.EntityAt(99).IsEmpty());    // never handed out
    world.Destroy();
    EXPECT_TRUE(world.EntityAt(a.id).IsEmpty());
}

}  // namespace
