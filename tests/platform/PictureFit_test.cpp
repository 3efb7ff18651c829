/*
 * Checks the size FitInside gives for pictures larger than, equal to and smaller than a square
 * box.
 */
#include "platform/PictureFit.h"

#include <gtest/gtest.h>

using namespace diradev;

namespace {

TEST(PictureFit, FitInsideKeepsTheAspectAndNeverEnlarges) {
    // 8192x4096 scales to 153x76.5, and the half rounds up to 77. For 100000x1 the height would
    // come near 0, but a side stays at least 1.
    struct Case {
        int width, height, box;
        int fitWidth, fitHeight;
    } cases[] = {
        {8192, 8192, 153, 153, 153}, {8192, 4096, 153, 153, 77}, {300, 900, 153, 51, 153},
        {153, 153, 153, 153, 153},   {100, 60, 153, 100, 60},    {100000, 1, 153, 153, 1},
        {1, 100000, 153, 1, 153},
    };
    for (const Case& c : cases) {
        TPictureSize fit = FitInside(c.width, c.height, c.box, c.box);
        EXPECT_EQ(fit.Width, c.fitWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fit.Height, c.fitHeight) << c.width << "x" << c.height;
    }
}

} // namespace
