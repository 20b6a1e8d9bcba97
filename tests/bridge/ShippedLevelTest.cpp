/*
 * Loads the shipped Level01 scene and checks that its single converted object becomes an entity in
 * the level's world, with its plain values and its reference to an enemy's point intact.
 */
#include <gtest/gtest.h>

#include "actors/Point.h"
#include "bridge/MonoEntity.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "records/Components.h"
#include "support/LevelFixture.h"

namespace {

TEST(ShippedLevel, TheGatesListedRecordsReachTheLevelsWorld) {
    fixture::GameWorld w;
    w.app().Scenes().LoadNow("Level01");
    engine::Node* head = w.app().Scenes().ActiveScene().Find("Enemy1/Skeleton/Head/Head");
    ASSERT_NE(head, nullptr);
    w.Frame();

    auto converted = w.converted();
    ASSERT_EQ(converted.size(), 1u);
    ecs::Entity gate = converted[0]->Entity;
    ecs::World& world = w.world();
    ASSERT_TRUE(world.IsAlive(gate));
    EXPECT_EQ(converted[0]->node().Name(), "Gate ID:" + std::to_string(gate.id));
    EXPECT_EQ(world.AddOrGet<game::Health>(gate).value, 3.0f);
    EXPECT_EQ(world.AddOrGet<game::Damage>(gate).value, 1.0f);
    const auto& points = world.AddOrGet<game::Points>(gate).values;
    ASSERT_EQ(points.size(), 1u);
    // Compares addresses: the record must refer to the very point on that node, not to an equal
    // copy.
    EXPECT_EQ(points[0].Get(), head->Get<game::Point>());
}

}  // namespace
