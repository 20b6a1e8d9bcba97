/*
 * Checks a registry that maps each type to one object pointer; its state is reached through static
 * calls, so the fixture resets it around every test.
 */
#include <gtest/gtest.h>

#include "ecs/Registry.h"

namespace {

struct Settings {
    int value;
};
struct Other {};

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { ecs::Registry::Reset(); }
    void TearDown() override { ecs::Registry::Reset(); }
};

TEST_F(RegistryTest, SetReplacesAndReturnsTheObjectGetNeverCreates) {
    EXPECT_EQ(ecs::Registry::Get<Settings>(), nullptr);
    Settings boot{1}, level{2};
    EXPECT_EQ(ecs::Registry::Set(&boot), &boot);
    EXPECT_EQ(ecs::Registry::Get<Settings>(), &boot);
    // The second Set for the same type takes the entry over; no Reset is needed in between.
    EXPECT_EQ(ecs::Registry::Set(&level), &level);
    EXPECT_EQ(ecs::Registry::Get<Settings>(), &level);
    EXPECT_EQ(ecs::Registry::Get<Other>(), nullptr) << "one entry per type";
    ecs::Registry::Reset();
    EXPECT_EQ(ecs::Registry::Get<Settings>(), nullptr);
}

}  // namespace
