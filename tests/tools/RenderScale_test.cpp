// diradev-tool render --scale 2: the card as a screen of device pixel ratio 2
// shows it, sharper than the ordinary card blown up: the pictures come from
// the set drawn at twice the size and the dial values are text drawn at the
// device's resolution.
#include "RunTool.h"

#include <gtest/gtest.h>

#if __has_include(<QImage>)
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

namespace {

using diradev::test::RunTool;
using diradev::test::ScratchFolder;

// How sharp the edges in a rectangle are: the mean of the strongest 5 % of
// the differences between neighbouring pixels (right and down). Blurring an
// edge over two pixels halves them.
double EdgeContrast(const QImage& image, const QRect& area) {
    std::vector<int> steps;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const int p = qGray(image.pixel(x, y));
            steps.push_back(std::abs(p - qGray(image.pixel(x + 1, y))) +
                            std::abs(p - qGray(image.pixel(x, y + 1))));
        }
    if (steps.empty())
        return 0;
    const size_t top = std::max<size_t>(1, steps.size() / 20);
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(top), steps.end(),
                     std::greater<int>());
    return std::accumulate(steps.begin(), steps.begin() + static_cast<long>(top), 0.0) /
           static_cast<double>(top);
}

TEST(RenderScale, TwiceTheScaleIsSharperThanTheCardBlownUp) {
    const ScratchFolder dir("render-scale");
    const std::string one = dir / "one.png", two = dir / "two.png";
    ASSERT_EQ(RunTool({"render", "D134", one}).status, 0);
    const diradev::test::TRun run = RunTool({"render", "D134", two, "--scale", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage small(QString::fromStdString(one)), large(QString::fromStdString(two));
    ASSERT_FALSE(small.isNull());
    ASSERT_FALSE(large.isNull());
    // Twice the pixels each way (the frame's rounding may differ by one
    // layout pixel).
    EXPECT_NEAR(large.width(), 2 * small.width(), 4);
    EXPECT_NEAR(large.height(), 2 * small.height(), 40);
    const QImage blownUp =
        small.scaled(small.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // In layout pixels: the figure picture, and the dial's values.
    const QRect picture(30, 80, 140, 140), dial(229, 75, 116, 232);
    for (const QRect& area : {picture, dial}) {
        const QRect at2x(area.topLeft() * 2, area.size() * 2);
        const double sharp = EdgeContrast(large, at2x), blurred = EdgeContrast(blownUp, at2x);
        EXPECT_GT(sharp, blurred * 1.3)
            << area.x() << "," << area.y() << ": " << sharp << " against " << blurred;
    }
}

TEST(RenderScale, RefusesOtherScales) {
    const ScratchFolder dir("render-scale");
    EXPECT_EQ(RunTool({"render", "D001", dir / "x.png", "--scale", "3"}).status, 2);
    EXPECT_EQ(RunTool({"render", "D001", dir / "x.png", "--scale"}).status, 2);
}

} // namespace
#endif
