#include <gtest/gtest.h>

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

}  // namespace
