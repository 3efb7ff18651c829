#include "platform/PictureScale.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace diradev;

namespace {

TEST(PictureScale, FitInsideKeepsTheAspectAndNeverEnlarges) {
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

// Each output pixel is the exact average of the source area it covers, part
// pixels weighed by how much of them it covers.
TEST(PictureScale, ScaleDownByAreaAveragesTheCoveredArea) {
    // Two by two into one: the plain mean of every channel.
    const std::vector<std::uint32_t> four = {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    std::uint32_t one = 0;
    ScaleDownByArea(four.data(), 2, 2, 2, &one, 1, 1, 1);
    EXPECT_EQ(one, 0xFF404040u);
    // Three into two across: the middle pixel is split half and half.
    const std::vector<std::uint32_t> row = {0xFF000000, 0xFF0000F0, 0xFF000030};
    std::uint32_t two[2] = {};
    ScaleDownByArea(row.data(), 3, 1, 3, two, 2, 1, 2);
    // (2 * 0 + 1 * 240) / 3 = 80; (1 * 240 + 2 * 48) / 3 = 112.
    EXPECT_EQ(two[0], 0xFF000050u);
    EXPECT_EQ(two[1], 0xFF000070u);
    // The same size copies; a uniform picture stays uniform; the stride is kept.
    const std::vector<std::uint32_t> wide(7 * 5, 0xFF123456);
    std::vector<std::uint32_t> out(4 * 3, 0);
    ScaleDownByArea(wide.data(), 6, 5, 7, out.data(), 3, 3, 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(out[static_cast<size_t>(y * 4 + x)], 0xFF123456u) << x << "," << y;
    EXPECT_EQ(out[3], 0u) << "past the width of a row, nothing is written";
    ScaleDownByArea(four.data(), 2, 2, 2, out.data(), 2, 2, 2);
    EXPECT_EQ(std::vector<std::uint32_t>(out.begin(), out.begin() + 4), four);
    // Only down.
    EXPECT_THROW(ScaleDownByArea(four.data(), 2, 2, 2, out.data(), 3, 1, 3), ERangeError);
    EXPECT_THROW(ScaleDownByArea(four.data(), 2, 2, 2, out.data(), 0, 1, 3), ERangeError);
}

} // namespace
