#include "platform/gui/SmoothScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// The exact weighted mean of the source pixels under each target pixel,
// channel by channel in double precision, of a premultiplied picture.
std::array<double, 4> ExactMean(const QImage& src, int x, int y, QSize size) {
    const double fx = double(src.width()) / size.width(), fy = double(src.height()) / size.height();
    const double x0 = x * fx, x1 = std::min<double>(src.width(), (x + 1) * fx);
    const double y0 = y * fy, y1 = std::min<double>(src.height(), (y + 1) * fy);
    std::array<double, 4> sum{};
    for (int sy = int(y0); sy < src.height() && sy < y1; ++sy)
        for (int sx = int(x0); sx < src.width() && sx < x1; ++sx) {
            const double w = (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0)) *
                             (std::min<double>(sy + 1, y1) - std::max<double>(sy, y0));
            const QRgb p = reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
            sum[0] += w * qRed(p);
            sum[1] += w * qGreen(p);
            sum[2] += w * qBlue(p);
            sum[3] += w * qAlpha(p);
        }
    for (double& v : sum)
        v /= (x1 - x0) * (y1 - y0);
    return sum;
}

TEST(SmoothScale, EveryChannelOfEveryPixelIsTheRoundedMean) {
    // Random pictures at the ratios a card meets (a little smaller, about
    // half), upward, and widths that leave odd pixels at the end of a row.
    struct Case {
        QSize from, to;
        QImage::Format format;
    } cases[] = {
        {{508, 300}, {401, 237}, QImage::Format_RGB32},
        {{97, 61}, {45, 30}, QImage::Format_RGB32},
        {{37, 23}, {13, 9}, QImage::Format_ARGB32_Premultiplied},
        {{64, 64}, {63, 17}, QImage::Format_ARGB32_Premultiplied},
        {{11, 7}, {25, 14}, QImage::Format_ARGB32_Premultiplied},
        {{9, 5}, {7, 3}, QImage::Format_RGB32},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        QImage src(c.from, c.format);
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const int a = c.format == QImage::Format_RGB32 ? 255 : int(random() % 256);
                // Premultiplied: no colour above its alpha.
                reinterpret_cast<QRgb*>(src.scanLine(y))[x] = qRgba(
                    int(random() % (a + 1)), int(random() % (a + 1)), int(random() % (a + 1)), a);
            }
        const QImage out = ScaleSmooth(src, c.to);
        ASSERT_EQ(out.size(), c.to);
        ASSERT_EQ(out.format(), c.format);
        double worst = 0;
        for (int y = 0; y < c.to.height(); ++y)
            for (int x = 0; x < c.to.width(); ++x) {
                const QRgb p = reinterpret_cast<const QRgb*>(out.constScanLine(y))[x];
                const std::array<double, 4> mean = ExactMean(src, x, y, c.to);
                const int got[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
                for (int k = 0; k < 4; ++k)
                    worst = std::max(worst, std::abs(got[k] - mean[k]));
                ASSERT_LE(std::max({got[0], got[1], got[2]}), got[3]) << x << "," << y;
            }
        // Rounded to the nearest level; float sums of a few products stray
        // from the exact mean by far less than the margin.
        EXPECT_LE(worst, 0.501) << c.from.width() << "x" << c.from.height() << " to "
                                << c.to.width() << "x" << c.to.height();
    }
}

TEST(SmoothScale, NothingFromNothing) {
    EXPECT_TRUE(ScaleSmooth(QImage(), QSize(4, 4)).isNull());
    EXPECT_TRUE(ScaleSmooth(Filled(4, 4, 0), QSize(0, 4)).isNull());
    EXPECT_TRUE(ScaleSmooth(Filled(4, 4, 0), QSize(4, -1)).isNull());
}

} // namespace
