/*
 * Runs ShakePosition on a child node frame by frame and checks its path: within the strength on
 * each axis, back exactly at the start, and the same again for the same seed. The handle tells
 * when a shake is over, and other tests end it early by Kill or by destroying the node. Positions
 * are compared in local space, under a parent moved off the origin, so a mix-up with world space
 * would show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/tween/ShakePosition.h"

using namespace engine;

namespace {

struct ShakeTest : ::testing::Test {
    // Members are initialised in this order: the App comes before the nodes made under it, and
    // root before the child that takes its address.
    App app;
    Node& root = Node::Create("root");
    Node& node = Node::Create("lock", &root);
    Vec3 start{1.5f, -2, 3.25f};
    void SetUp() override {
        root.SetPosition({10, 0, 0});
        node.SetLocalPosition(start);
    }
};

struct ShakeCase {
    const char* name;
    float duration;
    Vec3 strength;
    int vibrato;
    float randomness;
    bool snapping;
    bool fadeOut;
    float dt;
};

TEST_F(ShakeTest, MovesWithinStrengthAndEndsExactlyAtTheStart) {
    const ShakeCase cases[] = {
        {"combo small", 0.06f, Vec3(0.03f), 10, 90, false, true, 1 / 60.0f},
        {"combo large", 0.06f, Vec3(0.3f), 10, 90, false, true, 1 / 60.0f},
        {"long, no fade", 1.0f, {0.5f, 0, 2}, 20, 180, false, false, 1 / 30.0f},
        {"uneven frames", 0.5f, Vec3(1), 10, 0, false, true, 0.07f},
        {"snapping", 0.5f, Vec3(3), 10, 90, true, false, 1 / 60.0f},
    };
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        node.SetLocalPosition(start);
        TweenHandle shake =
            ShakePosition(node, c.duration, c.strength, c.vibrato, c.randomness, c.snapping, c.fadeOut);
        float moved = 0;
        int frames = 0;
        // The cap keeps a shake that never ends from hanging the test; the frame count below then
        // fails.
        while (shake.IsPlaying() && frames < 1000) {
            app.Frame(c.dt);
            ++frames;
            Vec3 offset = node.LocalPosition() - start;
            // The last frame puts the node back at the start, which is not on whole numbers, so
            // the snapping check below would fail there.
            if (!shake.IsPlaying()) break;
            moved = std::max(moved, glm::length(offset));
            for (int axis = 0; axis < 3; ++axis) {
                // Snapping rounds the position, not the offset, so the offset can pass the
                // strength: from 1.5 a jolt of 3 reaches 4.5, which rounds to 5, an offset of 3.5
                // under the limit of 4.
                float limit = c.snapping ? std::round(c.strength[axis]) + 1 : c.strength[axis];
                EXPECT_LE(std::abs(offset[axis]), limit + 1e-5f) << "axis " << axis << " frame " << frames;
            }
            if (c.snapping) {
                EXPECT_EQ(node.LocalPosition(), glm::round(node.LocalPosition()));
            }
        }
        EXPECT_GT(moved, 0.0f);
        // A part frame counts as a whole one: 0.5 / 0.07 is about 7.14, so 8 frames. The small
        // subtraction keeps float error in an even ratio such as 30 from adding a frame.
        EXPECT_EQ(frames, static_cast<int>(std::ceil(c.duration / c.dt - 1e-4f)));
        EXPECT_EQ(node.LocalPosition(), start);
        app.Frame(c.dt);
        EXPECT_EQ(node.LocalPosition(), start);
    }
}

// Durations and vibratos set in code are not checked as data is: an endless shake still starts at
// once, with its jolts bounded, and stays within its strength.
TEST_F(ShakeTest, AnEndlessShakeStillMovesWithinItsStrength) {
    // NaN compares false with every number, so no elapsed time ever reaches it. The second case
    // pairs a long duration with the largest 32-bit int, whose product would not fit in an int.
    const std::pair<float, int> cases[] = {{1e30f, 10}, {1000, 2147483647}, {std::nanf(""), 10}};
    for (auto [duration, vibrato] : cases) {
        SCOPED_TRACE(duration);
        node.SetLocalPosition(start);
        ShakePosition(node, duration, 0.5f, vibrato, 90, false, false);
        app.Frame(1 / 60.0f);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::abs(node.LocalPosition()[axis] - start[axis]), 0.5f + 1e-5f);
    }
}

TEST_F(ShakeTest, TwoShakesStartedTogetherLeaveTheNodeAtTheStart) {
    TweenHandle a = ShakePosition(node, 0.06f, 0.03f, 10, 90, false, true);
    // Started before any frame has run, so both shakes take the same start.
    TweenHandle b = ShakePosition(node, 0.06f, 0.3f, 10, 90, false, true);
    for (int i = 0; i < 10; ++i) app.Frame(1 / 60.0f);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(node.LocalPosition(), start);
}

TEST_F(ShakeTest, FadeOutShrinksTheJolts) {
    ShakePosition(node, 1.0f, 1.0f, 30, 90, false, true);
    float early = 0, late = 0;
    for (int frame = 0; frame < 100; ++frame) {
        app.Frame(0.01f);
        float offset = glm::length(node.LocalPosition() - start);
        if (frame < 30) early = std::max(early, offset);
        // Late samples begin at 0.71 s, with 0.29 of the duration left.
        if (frame >= 70) late = std::max(late, offset);
    }
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, 0.35f * early);
}

TEST_F(ShakeTest, KillStopsWhereItIsOrCompletesToTheStart) {
    TweenHandle shake = ShakePosition(node, 1.0f, 1.0f);
    app.Frame(0.05f);
    Vec3 mid = node.LocalPosition();
    // If the node had not moved, stopping in place and returning to the start would look the same.
    ASSERT_NE(mid, start);
    shake.Kill();
    EXPECT_FALSE(shake.IsPlaying());
    app.Frame(0.05f);
    EXPECT_EQ(node.LocalPosition(), mid);

    TweenHandle again = ShakePosition(node, 1.0f, 1.0f);
    app.Frame(0.05f);
    again.Kill(true);
    EXPECT_EQ(node.LocalPosition(), mid);  // the second shake started from where the first left off
    shake.Kill(true);                      // a finished handle is harmless
}

TEST_F(ShakeTest, DestroyedNodeEndsTheShake) {
    TweenHandle shake = ShakePosition(node, 1.0f, 1.0f);
    app.Frame(0.05f);
    Node::Destroy(node);
    app.Frame(0.05f);
    app.Frame(0.05f);
    EXPECT_FALSE(shake.IsPlaying());
    // The tween must be gone from the list, not merely stopped.
    EXPECT_EQ(app.Get<Tweens>().Count(), 0u);
}

TEST(ShakeDeterminism, SameSeedSameShake) {
    auto path = [] {
        App app;
        // Seeded after the App is made, since a new App puts Random back to its first state.
        Random::Reset(7);
        Node& node = Node::Create("n");
        ShakePosition(node, 0.3f, 1.0f);
        std::vector<Vec3> positions;
        // Ten frames cover 0.2 s of the 0.3 s shake, so every position is taken in mid-shake.
        for (int i = 0; i < 10; ++i) {
            app.Frame(0.02f);
            positions.push_back(node.LocalPosition());
        }
        return positions;
    };
    EXPECT_EQ(path(), path());
}

}  // namespace
