/*
 * Calls the figure's getters and drops the answers, so only a crash or an exception shows.
 */
#include "FigureQuestions.h"

#include <cstdint>

namespace diradev::test {

void AskEveryQuestion(IFigure& f) {
    const int32_t clicks = f.GetClickCount();
    // With 12 clicks this runs from -1 to 13; with 100 it stops at 63.
    for (int32_t c = -1; c <= clicks + 1 && c < 64; ++c)
        for (uint8_t s = 0; s < 9; ++s) {
            f.GetDialCell(s, c);
            f.GetStatText(c, s);
        }
    for (uint8_t s = 0; s < 9; ++s)
        f.GetStatCaption(s);
    f.GetTitle();
    f.GetSearchText();
    f.GetImageCode();
    f.GetRankAndName();
    f.GetHighlightFontColour();
    f.GetHighlightBackColour();
}

} // namespace diradev::test
