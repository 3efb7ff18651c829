#include "core/Colour.h"

#include <gtest/gtest.h>

namespace diradev {
namespace {

// A colour written #RRGGBB is stored with red in the low byte.
TEST(Colour, StoresRedInTheLowByte) {
    constexpr TColour c = TColour::FromHexRGB(0x123456);
    static_assert(c.Value == 0x563412);
    EXPECT_EQ(c.Red(), 0x12);
    EXPECT_EQ(c.Green(), 0x34);
    EXPECT_EQ(c.Blue(), 0x56);
    EXPECT_EQ(c.ToHexRGB(), 0x123456u);
    EXPECT_EQ(TColour::FromRGB(0x12, 0x34, 0x56), c);
    EXPECT_EQ(TColour::FromColourValue(0x563412), c);
}

TEST(Colour, RejectsMoreThan24Bits) {
    EXPECT_THROW(TColour::FromHexRGB(0x1000000), ERangeError);
    EXPECT_THROW(TColour::FromColourValue(0x80000005), ERangeError);
    EXPECT_NO_THROW(TColour::FromColourValue(0xFFFFFF));
}

} // namespace
} // namespace diradev
