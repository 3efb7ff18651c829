/*
 * Computes a display size from one scale for both sides.
 */
#include "platform/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace diradev {

TPictureSize FitInside(int width, int height, int boxWidth, int boxHeight) {
    if (width <= boxWidth && height <= boxHeight)
        return {width, height};
    // The tighter side decides: 400 x 100 in a 200 x 200 box takes 0.5 and gives 200 x 50.
    const double scale =
        std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    auto side = [&](int n, int box) {
        return std::clamp(static_cast<int>(std::lround(n * scale)), 1, box);
    };
    return {side(width, boxWidth), side(height, boxHeight)};
}

} // namespace diradev
