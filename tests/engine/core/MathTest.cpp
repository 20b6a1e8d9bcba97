/*
 * Checks the engine's rotation, curve, gradient and vector helpers against values worked out by
 * hand. Most tests run a small table of cases through one function and compare within a tolerance,
 * since the results are floats. Angles are in degrees throughout, and rotations are compared
 * either by their yaw or up to sign through SameRotation. The curve and gradient tests build their
 * keys in code and also read them from JSON, so both ways in must lead to the same evaluation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/data/Json.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Rotation.h"

using namespace engine;

namespace {

// glm takes radians, hence the conversion. The angle is not wrapped first: YawQuat(360) has w =
// cos(180°) = -1, the negated identity, which is one reason comparisons here must not depend on
// sign.
Quat YawQuat(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}

// Two quaternions are the same rotation when they are equal up to sign.
::testing::AssertionResult SameRotation(Quat a, Quat b, float tolerance = 1e-4f) {
    // For unit quaternions |dot| is the cosine of half the angle between them, so both must be
    // normalized. The default tolerance of 1e-4 lets through rotations up to about 1.6 degrees
    // apart.
    if (std::abs(std::abs(glm::dot(a, b)) - 1) < tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << Angle(a, b) << " degrees";
}

TEST(RotateTowards, StepsAtMostTheGivenAngleAlongTheShortestArc) {
    struct Case {
        float fromYaw, toYaw, maxDegrees, expectedYaw;
    } cases[] = {
        {0, 90, 45, 45},          // half way
        {0, 90, 100, 90},         // capped at the target
        {350, 10, 5, 355},        // across 0: the short way, not back through 180
        {10, 350, 5, 5},          // the other way across 0
        {0, 170, 45, 45},         // nearly half a turn
        {30, 30.05f, 0, 30.05f},  // |dot| above 0.999999 takes the target even with no step
    };
    for (const Case& c : cases) {
        Quat result = RotateTowards(YawQuat(c.fromYaw), YawQuat(c.toYaw), c.maxDegrees);
        // The difference is taken on plain numbers without wrapping, so an expected yaw should
        // stay clear of 0 and 360. The tolerance is below the 0.05 degrees of the last case, so a
        // result left at 30 would fail there.
        EXPECT_NEAR(Yaw(result), c.expectedYaw, 1e-2f)
            << c.fromYaw << " -> " << c.toYaw << " by " << c.maxDegrees;
    }
}

TEST(RotateTowards, TargetOfOppositeSignIsTheSameRotation) {
    Quat q = YawQuat(40);
    // The dot product is -1 here, so the shortcut for nearly equal rotations has to look at its
    // absolute value.
    Quat result = RotateTowards(q, -q, 1);
    EXPECT_EQ(result, -q);  // equal rotations: the target itself is returned
}

TEST(RotateTowards, AngleStepIsExactForATiltedPair) {
    Quat from = FromEuler({20, 0, 0});
    Quat to = FromEuler({0, 70, 0});
    // About 72.4 degrees: cos(half) = cos(10°)·cos(35°). The arc turns about a slanted axis, which
    // the yaw cases above never do.
    float total = Angle(from, to);
    Quat result = RotateTowards(from, to, 10);
    EXPECT_NEAR(Angle(from, result), 10, 1e-3f);
    // The two parts must add up to the whole. A step of 10 degrees in a wrong direction would pass
    // the check above but leave more than total - 10 to go.
    EXPECT_NEAR(Angle(result, to), total - 10, 1e-3f);
}

TEST(Blend, NLerpTakesTheShortArcAndClamps) {
    EXPECT_TRUE(SameRotation(NLerp(YawQuat(0), YawQuat(90), 0.5f), YawQuat(45)));
    // The negated target is the same rotation with a negative dot product. Blending without
    // flipping its sign would go the long way round and end at yaw 225 instead of 45.
    EXPECT_TRUE(SameRotation(NLerp(YawQuat(0), -YawQuat(90), 0.5f), YawQuat(45)));
    EXPECT_TRUE(SameRotation(NLerp(YawQuat(0), YawQuat(90), 2), YawQuat(90)));
    EXPECT_TRUE(SameRotation(Slerp(YawQuat(0), YawQuat(90), 1.0f / 3), YawQuat(30)));
}

TEST(Remainder, KeepsTheSignOfTheDividend) {
    struct Case {
        float a, b, expected;
    } cases[] = {
        {-350 - 20, 360, -10}, {350 + 20, 360, 10}, {-10, 360, -10},
        {720, 360, 0},         {-720, 360, -0.0f},  {5, -3, 2},
    };
    // -370 rem 360 is -10, not 350, and 5 rem -3 is 2: the divisor's sign has no say. The float
    // comparison counts 0 and -0 as equal.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Remainder(c.a, c.b), c.expected) << c.a << " rem " << c.b;
    // NaN is unequal even to itself, so it needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(Remainder(1, 0)));
}

TEST(Yaw, IsTheTurnAboutVerticalInZeroTo360) {
    struct Case {
        Quat q;
        float expected;
    } cases[] = {
        {IdentityQuat(), 0},
        {YawQuat(-90), 270},
        {YawQuat(360), 0},
        {YawQuat(725), 5},
        {FromEuler({30, 200, 10}), 200},  // tilt and roll leave the yaw alone
        {LookRotation({1, 0, 1}), 45},
    };
    for (const Case& c : cases) {
        float yaw = Yaw(c.q);
        EXPECT_GE(yaw, 0);
        // The range is half open: a full turn has to come back as 0, never as 360. Likewise 725
        // loses two turns and gives 5.
        EXPECT_LT(yaw, 360);
        EXPECT_NEAR(yaw, c.expected, 1e-3f);
    }
}

TEST(Euler, AppliesZThenXThenYAndRoundTrips) {
    // z first: roll +90 takes +x to +y; then yaw +90 leaves +y alone.
    Vec3 x = FromEuler({0, 90, 90}) * kRight;
    // In the other order yaw would take +x to -z, which roll about z leaves alone, and y would be
    // 0.
    EXPECT_NEAR(x.y, 1, 1e-5f);
    // These pitches all lie within 90 degrees of level (350 is -10), so the yaw can be recovered
    // and compared. The straight-down case is kept out of the table because there only the
    // combined turn survives, not yaw and roll apart.
    Vec3 cases[] = {{10, 20, 30}, {0, 0, 0}, {80, 300, 5}, {350, 90, 180}, {45, 0, 270}};
    for (Vec3 e : cases) {
        Vec3 back = ToEuler(FromEuler(e));
        // Rotations are compared, not triples, as different angles can describe the same turn.
        EXPECT_TRUE(SameRotation(FromEuler(back), FromEuler(e))) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.y, e.y, 1e-2f);
    }
    // Looking straight down folds roll into yaw.
    EXPECT_TRUE(SameRotation(FromEuler(ToEuler(FromEuler({90, 30, 20}))), FromEuler({90, 30, 20})));
}

TEST(Curve, EvaluatesCubicHermiteSegmentsAndIsConstantOutside) {
    Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // A key is time, value, incoming tangent, outgoing tangent; only the 2 leaving the first key
    // shapes this segment.
    Curve sloped({{0, 0, 0, 2}, {2, 1, 0, 0}});
    // An infinite outgoing tangent holds the key's value, 3, right up to the next key, whose own
    // value 5 applies from exactly t = 1.
    Curve stepped({{0, 3, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}});
    struct Case {
        const Curve* curve;
        float t, expected;
    } cases[] = {
        {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},  // 3s² − 2s³
        {&ease, -1, 0},      {&ease, 7, 1},
        {&sloped, 1, 1.0f},  // h10·dt·m0 + h01 = 0.125·2·2 + 0.5
        {&stepped, 0.9f, 3}, {&stepped, 1, 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-6f) << "t = " << c.t;
    EXPECT_EQ(Curve().Evaluate(0.5f), 0);
    // A single key is constant everywhere and its slope is ignored; following the tangent of 1
    // would give 2 at t = -3.
    EXPECT_EQ(Curve({{2, 7, 1, 1}}).Evaluate(-3), 7);
    EXPECT_NEAR(Curve::Linear(0, 0, 1, 1).Evaluate(0.3f), 0.3f, 1e-6f);
}

TEST(Curve, ReadsKeysInEitherForm) {
    auto doc = JsonDocument::Parse(R"({"keys": [{"time": 0, "value": 0, "outTangent": 2}, [2, 1, 0, 0]]})",
                                   "c.json");
    Curve curve = Curve::FromJson(doc.Root());
    ASSERT_EQ(curve.Keys().size(), 2u);
    // Same keys as the sloped curve above. If the named outTangent were lost, the middle would be
    // 0.5 instead of 1.
    EXPECT_NEAR(curve.Evaluate(1), 1.0f, 1e-6f);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparatelyAndClamps) {
    // The alpha keys end at 0.5 while the colour keys run to 1, so each list needs its own search.
    // At 0.25 the colour is a quarter of the way but alpha is half way down.
    Gradient g({{0, Color::Red()}, {1, {0, 0, 1, 1}}}, {{0, 1}, {0.5f, 0}});
    struct Case {
        float t;
        Color expected;
    } cases[] = {
        {0.25f, {0.75f, 0, 0.25f, 0.5f}},
        {-1, {1, 0, 0, 1}},
        {2, {0, 0, 1, 0}},
        {0.75f, {0.25f, 0, 0.75f, 0}},
    };
    for (const Case& c : cases) {
        Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.t;
    }
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    auto doc = JsonDocument::Parse(
        R"({"colorKeys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": [0, 1, 0]}]})", "g.json");
    Color mid = Gradient::FromJson(doc.Root()).Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.g, 0.5f, 1e-6f);
    // Without alpha keys the gradient is opaque.
    EXPECT_EQ(mid.a, 1);
}

TEST(NormalizedOrZero, IsUnitLengthOrZeroForADirectionTooShortToHaveOne) {
    struct Case {
        Vec3 v;
        Vec3 expected;
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},  {{0, -2, 0}, {0, -1, 0}},
        {{0.00002f, 0, 0}, {1, 0, 0}},  // just long enough
        {{0.00001f, 0, 0}, {0, 0, 0}},  // the limit itself has no direction
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The cut-off is a length of 1e-5, and a vector exactly that long already gives zero.
        // Anything longer is scaled to length 1, as (3, 0, 4) / 5 = (0.6, 0, 0.8).
        const Vec3 got = NormalizedOrZero(c.v);
        EXPECT_NEAR(got.x, c.expected.x, 1e-6f) << c.v.x << " " << c.v.y << " " << c.v.z;
        EXPECT_NEAR(got.y, c.expected.y, 1e-6f) << c.v.x << " " << c.v.y << " " << c.v.z;
        EXPECT_NEAR(got.z, c.expected.z, 1e-6f) << c.v.x << " " << c.v.y << " " << c.v.z;
    }
}

}  // namespace
