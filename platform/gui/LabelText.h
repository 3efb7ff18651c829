// The label's caption shaped once for its widget, and the table of paragraph
// metrics that lets captions sharing paragraphs be measured without shaping
// them again. Internal to platform/gui.
#pragma once

#include "platform/gui/StdCtrls.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <vector>

namespace diradev {

// The caption shaped once for the label's widget. Measuring at several
// widths and painting reuse the shaped glyphs and only break the lines
// again; the steps are those Qt takes for drawText and boundingRect on a
// rectangle, so sizes and pixels stay the same.
struct TLabel::TextLayout {
    QString text; // as laid out: line breaks and tabs mapped
    bool expandTabs = false;
    int dpi = 0;
    QFont font;      // as the painter has it on the label's widget
    QString fontKey; // for the table of paragraph metrics
    qreal leading = 0;
    QTextLayout layout;
    qreal lineWidth = -1;       // the lines are broken at this width; -1 for none yet
    std::vector<qreal> bottoms; // the text's height down to the end of each line
    std::vector<qreal> widths;  // the natural width of each line

    TextLayout(const QString& laidText, const QFont& laidFont, bool tabs, int deviceDpi)
        : text(laidText), expandTabs(tabs), dpi(deviceDpi), font(laidFont),
          layout(laidText, laidFont) {}

    qreal HeightByParagraphs(qreal width) const;

    // Lines broken at `width`, positioned as Qt positions them: each on a
    // whole pixel, the font's leading between them.
    void Break(qreal width);
};

// Widths above any label: a line that does not wrap.
inline constexpr qreal NoWrapWidth = 0x01000000;

// What Qt's text drawing does to a text before laying it out; false for a
// text it would treat in other ways (one with length variants).
bool MapForLayout(QString& text, bool expandTabs);

// What tells two fonts apart for measuring.
QString FontKey(const QFont& font);

} // namespace diradev
