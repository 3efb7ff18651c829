#include "platform/gui/SmoothScale.h"

#include <gtest/gtest.h>

#include <random>

using namespace diradev;

namespace {

QImage Filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

double MeanGrey(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGreen(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

TEST(SmoothScale, EachPixelIsTheWeightedMeanOfWhatItCovers) {
    struct TCase {
        std::vector<int> row; // grey levels of a one-row picture
        int width;
        std::vector<int> want;
    } cases[] = {
        {{0, 255, 0}, 2, {85, 85}}, // each covers one and a half pixels
        {{0, 255}, 1, {128}},       // 127.5, rounded
        {{255, 0, 0, 255}, 2, {128, 128}},
        {{10, 20, 30, 40}, 4, {10, 20, 30, 40}}, // same size: unchanged
        {{0, 90, 180}, 1, {90}},
        {{100, 200}, 4, {100, 100, 200, 200}}, // larger: each covers part of one
    };
    for (const TCase& c : cases) {
        QImage row(static_cast<int>(c.row.size()), 1, QImage::Format_RGB32);
        for (int x = 0; x < row.width(); ++x)
            row.setPixel(x, 0, qRgb(c.row[x], c.row[x], c.row[x]));
        QImage out = ScaleSmooth(row, QSize(c.width, 1));
        ASSERT_EQ(out.size(), QSize(c.width, 1));
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(qGreen(out.pixel(x, 0)), c.want[x]) << c.row.size() << "->" << c.width;
    }
    // Both directions at once: a 2x2 checker is one grey pixel.
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.setPixel(0, 0, qRgb(255, 255, 255));
    checker.setPixel(1, 1, qRgb(255, 255, 255));
    checker.setPixel(1, 0, qRgb(0, 0, 0));
    checker.setPixel(0, 1, qRgb(0, 0, 0));
    EXPECT_EQ(ScaleSmooth(checker, QSize(1, 1)).pixel(0, 0), qRgb(128, 128, 128));
}

TEST(SmoothScale, KeepsColoursAndBrightnessAtAnyRatio) {
    std::mt19937 random(7);
    QImage noise(508, 700, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            int v = static_cast<int>(random() % 256);
            noise.setPixel(x, y, qRgb(v, v, v));
        }
    const QSize sizes[] = {{229, 315}, {507, 699}, {100, 37}, {1, 1}, {254, 350}, {600, 800}};
    for (QSize size : sizes) {
        QImage flat = ScaleSmooth(Filled(508, 700, qRgb(12, 200, 77)), size);
        ASSERT_EQ(flat.size(), size);
        EXPECT_EQ(flat.format(), QImage::Format_RGB32);
        EXPECT_EQ(flat.pixel(0, 0), qRgb(12, 200, 77)) << size.width();
        EXPECT_EQ(flat.pixel(size.width() - 1, size.height() - 1), qRgb(12, 200, 77));
        EXPECT_NEAR(MeanGrey(ScaleSmooth(noise, size)), MeanGrey(noise), 0.6) << size.width();
    }
}

TEST(SmoothScale, ThinStrokesSurviveWhereSamplingWouldDropThem) {
    // One-pixel lines every seven pixels, scaled to 45 %: every line still
    // lights the column that takes the most of it (at least half of a
    // target pixel's 255 / 2.23).
    QImage lines = Filled(210, 20, qRgb(0, 0, 0));
    for (int x = 3; x < 210; x += 7)
        for (int y = 0; y < 20; ++y)
            lines.setPixel(x, y, qRgb(255, 255, 255));
    QImage out = ScaleSmooth(lines, QSize(94, 9));
    for (int x = 3; x < 210; x += 7) {
        int left = static_cast<int>(x * 94.0 / 210);
        int right = std::min(93, static_cast<int>((x + 1) * 94.0 / 210));
        EXPECT_GE(std::max(qGreen(out.pixel(left, 4)), qGreen(out.pixel(right, 4))), 57)
            << "line at " << x;
    }
    EXPECT_NEAR(MeanGrey(out), 255.0 / 7, 1.5);
}

TEST(SmoothScale, AveragesWithAlphaAndKeepsTheFormat) {
    QImage half(2, 1, QImage::Format_ARGB32);
    half.setPixel(0, 0, qRgba(255, 255, 255, 255));
    half.setPixel(1, 0, qRgba(0, 0, 0, 0));
    QImage out = ScaleSmooth(half, QSize(1, 1));
    EXPECT_EQ(out.format(), QImage::Format_ARGB32);
    QRgb p = out.pixel(0, 0);
    EXPECT_EQ(qAlpha(p), 128);
    // A transparent pixel adds no colour: the white stays white.
    EXPECT_GE(qRed(p), 254);
    QImage indexed = Filled(4, 4, qRgb(1, 2, 3)).convertToFormat(QImage::Format_Indexed8);
    EXPECT_EQ(ScaleSmooth(indexed, QSize(2, 2)).format(), QImage::Format_ARGB32_Premultiplied);
}

TEST(SmoothScale, NothingFromNothing) {
    EXPECT_TRUE(ScaleSmooth(QImage(), QSize(4, 4)).isNull());
    EXPECT_TRUE(ScaleSmooth(Filled(4, 4, 0), QSize(0, 4)).isNull());
    EXPECT_TRUE(ScaleSmooth(Filled(4, 4, 0), QSize(4, -1)).isNull());
}

} // namespace
