// The rendered card, pixel by pixel where it matters: a marked dial value in
// its mark's colour with the value on it, the skull after the last click, the
// overheat block lower left on a mech.
#include "CardFixture.h"

#include "card/PictureCache.h"

using namespace diradev;
using namespace diradev::test;

namespace {

class CardPixelsTest : public CardTest {
  protected:
    QImage Region(int left, int top) {
        return Snapshot().copy(left, top, 28, 28).convertToFormat(QImage::Format_RGB32);
    }
    static QImage Bitmap(const char* name) {
        return LoadBitmapResource(name).Image.convertToFormat(QImage::Format_RGB32);
    }
    static int Count(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
};

TEST_F(CardPixelsTest, MarkedValueIsPaintedInItsMarkColourWithItsValue) {
    CardWith("T001");
    // Click 1, speed row: Jump Jets, blue with white text.
    const QImage cell = Region(200 + 29, 75 + 29);
    const QImage plain = Bitmap("blue_bmp");
    ASSERT_EQ(cell.size(), plain.size());
    EXPECT_GT(Count(cell, qRgb(0, 0, 255)), 28 * 28 / 2);
    EXPECT_GT(Count(cell, qRgb(255, 255, 255)), Count(plain, qRgb(255, 255, 255)) + 10);
    EXPECT_NE(cell, plain);
    // The same value on a plain cell: black text on the blank cell.
    const QImage value = Region(200 + 29, 75);
    EXPECT_GT(Count(value, qRgb(0, 0, 0)), Count(Bitmap("blank_bmp"), qRgb(0, 0, 0)) + 10);
}

TEST_F(CardPixelsTest, SkullFollowsTheLastClick) {
    CardWith("T001");
    const QImage skull = Bitmap("skull_bmp");
    for (int stat = 1; stat <= 4; ++stat)
        EXPECT_EQ(Region(200 + 29 * stat, 75 + 29 * 4), skull) << stat;
    // Nothing below it.
    EXPECT_NE(Region(200 + 29, 75 + 29 * 5), skull);
}

TEST_F(CardPixelsTest, MechOverheatBlockLowerLeft) {
    CardWith("T002");
    // Click 0 of the heat dial: green, white text.
    for (int left : {99, 128, 157}) {
        const QImage start = Region(left, 307);
        EXPECT_GT(Count(start, qRgb(0, 128, 0)), 28 * 28 / 2) << left;
        EXPECT_GT(Count(start, qRgb(255, 255, 255)),
                  Count(Bitmap("green_bmp"), qRgb(255, 255, 255)))
            << left;
        // The shutdown mark on the first click without overheat (click 3).
        EXPECT_EQ(Region(left, 307 + 29 * 3), Bitmap("radio_bmp")) << left;
    }
}

} // namespace
