// The label's caption shaped once for its widget, and the table of paragraph
// metrics that lets captions sharing paragraphs be measured without shaping
// them again. Internal to platform/gui.
#pragma once

#include "platform/gui/StdCtrls.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace diradev {

// The caption shaped once for the label's widget. Measuring at several
// widths and painting reuse the shaped glyphs and only break the lines
// again; the steps are those Qt takes for drawText and boundingRect on a
// rectangle, so sizes and pixels stay the same.
//
// A text of several paragraphs that wraps is laid out paragraph by paragraph
// instead: each paragraph's lines come from a process-wide table of
// paragraphs laid out before (the same descriptions under many texts), so a
// paragraph met again is neither measured nor shaped again. Its lines stand
// where they would in the whole text.
struct TLabel::TextLayout {
    QString text; // as laid out: line breaks and tabs mapped
    bool expandTabs = false;
    int dpi = 0;
    QFont font;      // as the painter has it on the label's widget
    QString fontKey; // for the table of paragraphs
    qreal leading = 0;
    QTextLayout layout;
    // One line as broken: the layout it belongs to (the whole text's or a
    // paragraph's), its index there and where its top lies in the text.
    struct Line {
        const QTextLayout* layout;
        int index;
        qreal top;
        QTextLine Get() const { return layout->lineAt(index); }
    };
    qreal lineWidth = -1;       // the lines are broken at this width; -1 for none yet
    std::vector<Line> lines;    // the lines broken at lineWidth
    std::vector<qreal> bottoms; // the text's height down to the end of each line
    std::vector<qreal> widths;  // the natural width of each line
    // The paragraphs' layouts the lines come from, when broken by paragraph.
    std::vector<std::shared_ptr<const QTextLayout>> paragraphs;

    TextLayout(const QString& laidText, const QFont& laidFont, bool tabs, int deviceDpi)
        : text(laidText), expandTabs(tabs), dpi(deviceDpi), font(laidFont),
          layout(laidText, laidFont) {}

    // Lines broken at `width`, positioned as Qt positions them: each on a
    // whole pixel, the font's leading between them.
    void Break(qreal width);

  private:
    void BreakWhole(qreal width);
    void BreakByParagraphs(qreal width);
};

// Widths above any label: a line that does not wrap.
inline constexpr qreal NoWrapWidth = 0x01000000;

// What Qt's text drawing does to a text before laying it out; false for a
// text it would treat in other ways (one with length variants).
bool MapForLayout(QString& text, bool expandTabs);

// What tells two fonts apart for measuring.
QString FontKey(const QFont& font);

} // namespace diradev
