/*
 * Computes the one factor by which a card shrinks in both directions to fit its area, and the
 * pixel size that follows.
 */
#include "saver/CardFit.h"

#include <algorithm>
#include <cmath>

namespace diradev {

double CardScale(QSize card, QSize area, TCardArea kind) {
    if (card.isEmpty() || area.isEmpty())
        return 1.0;
    const int share = kind == caWindow ? 10 : 25;
    const int marginX = std::max(8, area.width() / share);
    const int marginY = std::max(8, area.height() / share);
    if (kind == caScreen && card.width() <= area.width() && card.height() <= area.height())
        return 1.0;
    // A 400 x 200 card in a 400 x 300 window has margins 40 and 30: across 0.9, down 1.35, so 0.9.
    // The floor of 1 keeps the scale above zero in tiny areas.
    const double across = static_cast<double>(std::max(1, area.width() - marginX)) / card.width();
    const double down = static_cast<double>(std::max(1, area.height() - marginY)) / card.height();
    return std::min({1.0, across, down});
}

QSize ScaledCardSize(QSize card, double scale) {
    if (scale >= 1.0)
        return card;
    return QSize(std::max(1, static_cast<int>(std::lround(card.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(card.height() * scale))));
}

} // namespace diradev
