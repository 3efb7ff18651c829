// Every question the card asks of a figure, for checks that a figure read
// from any element answers them all without a fault.
#pragma once

#include "game/FigureDef.h"

namespace diradev::test {

// Asks for the dial and stat texts on every click and one past each end (at
// most the first 64), the captions, titles, search text, picture code and
// highlight colours; the answers are not looked at.
void AskEveryQuestion(IFigure& figure);

} // namespace diradev::test
