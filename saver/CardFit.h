// How large the card is shown in the area it drifts over.
#pragma once

#include <QSize>

namespace diradev {

enum TCardArea {
    caWindow, // a window of the caller's, or of our own: the whole card with room to drift
    caScreen  // the full-screen run: the design size wherever it fits
};

// The scale at which a card of the given size is shown: 1 (its design
// size) when it fits, else the one that fits it into the area less a margin
// (a tenth of the window, a twenty-fifth of the screen; 8 pixels at least),
// so that it still drifts. A window fits the card when it holds the card
// and the margin; the screen when it holds the card. Never more than 1: a
// screen's pixel ratio is Qt's to apply. An empty area or card gives 1.
double CardScale(QSize card, QSize area, TCardArea kind);

// The card's size at the scale, rounded, one pixel at least.
QSize ScaledCardSize(QSize card, double scale);

} // namespace diradev
