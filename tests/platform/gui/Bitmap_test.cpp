#include "platform/gui/Bitmap.h"

#include "core/Exception.h"
#include "platform/RasterImage.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/QtApplication.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace diradev;
using namespace diradev::test;

namespace {

class BitmapTest : public ::testing::Test {
  protected:
    void SetUp() override { TestQApplication(); }
};

// Pixels of the colour within the rectangle.
int CountColour(const TBitmap& b, TColor colour, QRect r = {}) {
    if (r.isNull())
        r = QRect(0, 0, b.Width(), b.Height());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += b.Canvas().Pixel(x, y) == colour;
    return n;
}

TEST_F(BitmapTest, ColoursAreWindowsColourValues) {
    EXPECT_EQ(ColorToQColor(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(QColorToColor(QColor(0x11, 0x22, 0x33)), 0x00332211u);
    TBitmap b(2, 2);
    b.Canvas().SetPixel(1, 0, 0x0000FF); // red
    EXPECT_EQ(qRed(b.Image().pixel(1, 0)), 255);
    EXPECT_EQ(qBlue(b.Image().pixel(1, 0)), 0);
    EXPECT_EQ(b.Canvas().Pixel(1, 0), 0x0000FFu);
    EXPECT_EQ(b.Canvas().Pixel(5, 5), clInvalid);
}

TEST_F(BitmapTest, ResizingKeepsWhatFitsAndFillsWhite) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    b.SetSize(4, 4);
    b.Canvas().Brush.Color = clBlack;
    b.Canvas().FillRect(QRect(0, 0, 4, 4));
    b.SetWidth(6);
    b.SetHeight(2);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(CountColour(b, clBlack), 8);
    EXPECT_EQ(CountColour(b, clWhite), 4);
    EXPECT_THROW(b.SetSize(-1, 3), ERangeError);
    EXPECT_EQ(b.Width(), 6);
}

TEST_F(BitmapTest, TextOutHonoursBrushStyle) {
    TBitmap b(120, 30);
    TCanvas& c = b.Canvas();
    c.Font.Name = "Arial";
    c.Font.Height = -14;
    c.Font.Color = 0x0000FF;
    int width = c.TextWidth("Hello");
    int height = c.TextHeight("Hello");
    EXPECT_GT(width, 10);
    EXPECT_GT(c.TextWidth("Hello, world"), width);
    EXPECT_EQ(c.TextWidth(""), 0);
    EXPECT_GE(height, 14);

    // Solid brush: the text cell is filled with the brush colour.
    c.Brush.Color = 0x00FF00;
    c.Brush.Style = bsSolid;
    c.TextOut(2, 2, "Hello");
    EXPECT_GT(CountColour(b, 0x00FF00, QRect(2, 2, width, height)), width * height / 3);
    EXPECT_GT(CountColour(b, 0x0000FF, QRect(2, 2, width, height)), 0);
    EXPECT_EQ(CountColour(b, 0x00FF00, QRect(2 + width + 1, 0, 10, 30)), 0);

    // Clear brush: only the glyphs change the bitmap.
    TBitmap clear(120, 30);
    clear.Canvas().Font = c.Font;
    clear.Canvas().Brush.Style = bsClear;
    clear.Canvas().Brush.Color = 0x00FF00;
    clear.Canvas().TextOut(2, 2, "Hello");
    EXPECT_EQ(CountColour(clear, 0x00FF00), 0);
    EXPECT_GT(CountColour(clear, clWhite), 120 * 30 / 2);
    EXPECT_LT(CountColour(clear, clWhite), 120 * 30);
    // Windows-1252 text reaches Qt as the right characters.
    EXPECT_EQ(c.TextWidth("\x80"),
              QFontMetrics(c.Font.ToQFont()).horizontalAdvance(QString(QChar(0x20AC))));
}

TEST_F(BitmapTest, FontSizeAndHeightAgree) {
    TCanvasFont f;
    f.SetSize(8);
    EXPECT_EQ(f.Height, -11);
    EXPECT_EQ(f.Size(), 8);
    f.Height = -16;
    EXPECT_EQ(f.Size(), 12);
    f.Style = fsBold | fsItalic;
    QFont q = f.ToQFont();
    EXPECT_EQ(q.pixelSize(), 16);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
}

TEST_F(BitmapTest, DrawLeavesOutTheTransparentColour) {
    TBitmap icon(3, 3);
    icon.Canvas().Brush.Color = 0xFF00FF; // the bottom-left colour
    icon.Canvas().FillRect(QRect(0, 0, 3, 3));
    icon.Canvas().SetPixel(1, 1, 0x0000FF);
    EXPECT_EQ(icon.TransparentColor(), 0xFF00FFu);

    TBitmap target(5, 5);
    icon.Transparent = true;
    target.Canvas().Draw(1, 1, icon);
    EXPECT_EQ(target.Canvas().Pixel(2, 2), 0x0000FFu);
    EXPECT_EQ(CountColour(target, 0xFF00FF), 0);
    EXPECT_EQ(CountColour(target, clWhite), 24);

    icon.Transparent = false;
    target.Canvas().Draw(1, 1, icon);
    EXPECT_EQ(CountColour(target, 0xFF00FF), 8);
}

TEST_F(BitmapTest, CopyRectCopiesAndStretches) {
    TBitmap src(4, 4);
    src.Canvas().Brush.Color = 0xFF0000;
    src.Canvas().FillRect(QRect(0, 0, 2, 2));
    TBitmap dst(8, 8);
    dst.Canvas().CopyRect(QRect(0, 0, 4, 4), src.Canvas(), QRect(0, 0, 2, 2)); // doubled
    EXPECT_EQ(CountColour(dst, 0xFF0000), 16);
    dst.Canvas().CopyRect(QRect(6, 6, 2, 2), dst.Canvas(), QRect(0, 0, 2, 2)); // onto itself
    EXPECT_EQ(CountColour(dst, 0xFF0000, QRect(6, 6, 2, 2)), 4);
}

TEST_F(BitmapTest, CopiesAreIndependent) {
    TBitmap a(2, 2);
    TBitmap b = a;
    b.Canvas().SetPixel(0, 0, clBlack);
    EXPECT_EQ(a.Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(b.Canvas().Pixel(0, 0), clBlack);
    a = b;
    EXPECT_EQ(a.Canvas().Pixel(0, 0), clBlack);
    a.Canvas().SetPixel(0, 0, clWhite);
    EXPECT_EQ(b.Canvas().Pixel(0, 0), clBlack);
}

TEST_F(BitmapTest, LoadsWindowsBitmapsAndKeepsThePictureOnFailure) {
    BmpLayout s;
    s.width = 2, s.height = 1, s.bits = 24;
    s.pixels = std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8); // red, blue, padding
    TBitmap b;
    b.LoadFromBytes(MakeBmp(s));
    ASSERT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Canvas().Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(b.Canvas().Pixel(1, 0), 0xFF0000u);
    EXPECT_THROW(b.LoadFromBytes("BM broken"), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 2);
}

} // namespace

namespace {

TEST_F(BitmapTest, ShapesStopShortOfTheirEndPoint) {
    TBitmap b(12, 12);
    TCanvas& c = b.Canvas();
    c.Brush.Color = 0x00FF00;
    c.Pen.Color = clBlack;
    c.Rectangle(1, 1, 11, 11); // pixels 1..10
    EXPECT_EQ(c.Pixel(1, 1), clBlack);
    EXPECT_EQ(c.Pixel(10, 10), clBlack);
    EXPECT_EQ(c.Pixel(11, 11), clWhite);
    EXPECT_EQ(c.Pixel(0, 0), clWhite);
    EXPECT_EQ(c.Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(CountColour(b, clBlack), 36); // the 10 x 10 outline
    EXPECT_EQ(CountColour(b, 0x00FF00), 64);

    TBitmap l(10, 3);
    l.Canvas().MoveTo(0, 1);
    l.Canvas().LineTo(5, 1);
    EXPECT_EQ(CountColour(l, clBlack), 5);
    EXPECT_EQ(l.Canvas().Pixel(5, 1), clWhite);

    TBitmap e(20, 20);
    e.Canvas().Brush.Color = 0xFF0000;
    e.Canvas().Pen.Style = psClear;
    e.Canvas().Ellipse(0, 0, 20, 20);
    EXPECT_EQ(e.Canvas().Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(e.Canvas().Pixel(0, 0), clWhite);
}

} // namespace
