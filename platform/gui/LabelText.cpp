#include "platform/gui/LabelText.h"

#include <QtMath>
#include <algorithm>
#include <cstdint>

namespace diradev {

void TLabel::TextLayout::Break(qreal width) {
    if (width == lineWidth)
        return;
    lineWidth = width;
    lines.clear();
    bottoms.clear();
    widths.clear();
    paragraphs.clear();
    if (text.isEmpty())
        return;
    if (width < NoWrapWidth && text.contains(QChar::LineSeparator))
        BreakByParagraphs(width);
    else
        BreakWhole(width);
}

void TLabel::TextLayout::BreakWhole(qreal width) {
    qreal height = -leading;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        height += leading;
        height = qCeil(height);
        line.setPosition(QPointF(0., height));
        lines.push_back({&layout, line.lineNumber(), height});
        height += line.ascent() + line.descent();
        bottoms.push_back(height);
        widths.push_back(line.naturalTextWidth());
    }
    layout.endLayout();
}

bool MapForLayout(QString& text, bool expandTabs) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r')
            text[i] = u' ';
        else if (c == u'\n')
            text[i] = QChar::LineSeparator;
        else if (c == u'\t' && !expandTabs)
            text[i] = u' ';
        else if (c == u'\x9c')
            return false;
    }
    return true;
}

QString FontKey(const QFont& font) {
    return font.toString() + QLatin1Char('/') + QString::number(int(font.hintingPreference()));
}

namespace {

// Paragraphs laid out before, for the same font, resolution, tab stops and
// width: a label whose text shares paragraphs with earlier captions (the
// same descriptions under many texts) takes their lines without shaping them
// again. A paragraph's layout is kept here once it has come a second time
// (the descriptions do, a figure's own tips seldom): until then only the
// label showing it holds it. Bounded; the least recently used entry goes
// first.
class ParagraphTable {
  public:
    // `paragraph` laid out at `width` as it breaks inside a longer text: its
    // lines are those of the text up to the paragraph's end (a paragraph
    // other than the last ends with its line separator, and the empty line
    // after it belongs to the next one).
    // `fontKey` names the font (FontKey).
    std::shared_ptr<const QTextLayout> Laid(const QString& paragraph, bool last, const QFont& font,
                                            const QString& fontKey, int dpi,
                                            const QTextOption& option, qreal width) {
        const size_t hash = qHash(paragraph);
        const qreal tabs = option.tabStopDistance();
        ++m_clock;
        for (Entry& e : m_entries)
            if (e.hash == hash && e.width == width && e.dpi == dpi && e.last == last &&
                e.tabs == tabs && e.text == paragraph && e.font == fontKey) {
                e.used = m_clock;
                if (!e.kept)
                    e.kept = e.seen.lock();
                if (!e.kept)
                    e.kept = Lay(paragraph, last, font, option, width);
                return e.kept;
            }
        Entry* slot;
        if (m_entries.size() < Capacity) {
            slot = &m_entries.emplace_back();
        } else {
            slot =
                &*std::min_element(m_entries.begin(), m_entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.used < b.used; });
            *slot = Entry();
        }
        std::shared_ptr<const QTextLayout> laid = Lay(paragraph, last, font, option, width);
        *slot = {hash, paragraph, fontKey, dpi, last, tabs, width, m_clock, laid, nullptr};
        return laid;
    }

  private:
    static constexpr size_t Capacity = 128;
    struct Entry {
        size_t hash = 0;
        QString text;
        QString font;
        int dpi = 0;
        bool last = false;
        qreal tabs = 0;
        qreal width = 0;
        uint64_t used = 0;
        std::weak_ptr<const QTextLayout> seen;   // while a label shows it
        std::shared_ptr<const QTextLayout> kept; // once it came again
    };

    // The paragraph's own layout, its lines broken at `width`; the glyphs
    // stay with it for painting.
    static std::shared_ptr<const QTextLayout> Lay(const QString& paragraph, bool last,
                                                  const QFont& font, const QTextOption& option,
                                                  qreal width) {
        auto layout = std::make_shared<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            // The empty line after a closing separator belongs to the next
            // paragraph: it stays in the layout but is never used.
            if (!last && line.textStart() >= paragraph.size())
                break;
        }
        layout->endLayout();
        return layout;
    }

    std::vector<Entry> m_entries;
    uint64_t m_clock = 0;
};

ParagraphTable& Paragraphs() {
    static ParagraphTable table;
    return table;
}

} // namespace

// The lines of each paragraph, placed one after the other as the whole text
// places them.
void TLabel::TextLayout::BreakByParagraphs(qreal width) {
    qreal height = -leading;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QChar::LineSeparator, start);
        const bool last = end < 0;
        const QString paragraph = text.mid(start, last ? -1 : end + 1 - start);
        std::shared_ptr<const QTextLayout> laid =
            Paragraphs().Laid(paragraph, last, font, fontKey, dpi, layout.textOption(), width);
        paragraphs.push_back(laid);
        for (int i = 0; i < laid->lineCount(); ++i) {
            const QTextLine line = laid->lineAt(i);
            if (!last && line.textStart() >= paragraph.size())
                break;
            height += leading;
            height = qCeil(height);
            lines.push_back({laid.get(), i, height});
            height += line.ascent() + line.descent();
            bottoms.push_back(height);
            widths.push_back(line.naturalTextWidth());
        }
        if (last)
            break;
        start = end + 1;
    }
}

} // namespace diradev
