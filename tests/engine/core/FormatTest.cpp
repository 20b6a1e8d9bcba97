/*
 * Checks how numbers and vectors become text and how a pattern takes its arguments. Two rounding
 * rules meet here: vector components round an exact half to the even digit, while FormatFixed
 * rounds it away from zero, so -0.125 reads -0.12 in a vector and -0.13 on its own.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/FormatVector.h"

using namespace engine;

namespace {

TEST(FormatTest, VectorsReadWithTwoDecimalsPerComponent) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("force {0}", Vec3(1, 2, 3)), "force (1.00, 2.00, 3.00)"},
        {Format("force {0}", Vec3(0, 0, 500)), "force (0.00, 0.00, 500.00)"},
        {Format("{0}", Vec3(-0.125f, 2.5f, 1e-3f)), "(-0.12, 2.50, 0.00)"},  // halves round to even
        {Format("{0} at {1}", Vec2(0.5f, -3), 7), "(0.50, -3.00) at 7"},
        {Format("{0}", Vec4(1, 0.25f, 0, 1)), "(1.00, 0.25, 0.00, 1.00)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, FixedDecimalsRoundHalvesAwayFromZero) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // A value that rounds to zero loses its minus sign, so -0.001 reads 0.00. With no decimals the
    // point goes too, and 2.5 gives 3 where rounding to even would give 2.
    const Case cases[] = {
        {0.8f, 2, "0.80"},
        {1, 2, "1.00"},
        {-0.25f, 2, "-0.25"},
        {0.125f, 2, "0.13"},  // an exact tie in binary goes up, not to even
        {-0.125f, 2, "-0.13"},
        {0.004f, 2, "0.00"},
        {-0.001f, 2, "0.00"},
        {-0.0f, 2, "0.00"},
        {12.5f, 0, "13"},
        {2.5f, 0, "3"},
        {0.9999f, 2, "1.00"},
        {-1234.5f, 1, "-1234.5"},
        {inf, 2, "Infinity"},
        {-inf, 2, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), 2, "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::FormatFixed(c.value, c.decimals), c.text);
    }
}

// A number may come up more than once and in any order.
TEST(FormatTest, ThePatternTakesItsArgumentsByNumber) {
    EXPECT_EQ(engine::Format("combo X{0}", 3), "combo X3");
    EXPECT_EQ(engine::Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    EXPECT_EQ(engine::Format("{2} {x} {}", 1), "{2} {x} {}");  // no such argument: left as written
}

}  // namespace
