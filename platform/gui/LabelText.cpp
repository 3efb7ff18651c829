#include "platform/gui/LabelText.h"

#include <QtMath>
#include <algorithm>
#include <cstdint>

namespace diradev {

void TLabel::TextLayout::Break(qreal width) {
    if (width == lineWidth)
        return;
    lineWidth = width;
    bottoms.clear();
    widths.clear();
    if (text.isEmpty())
        return;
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

// Line heights of paragraphs measured before, for the same font, resolution,
// tab stops and width: a label whose text shares paragraphs with earlier
// captions (the same descriptions under many texts) measures them without
// shaping them again. Bounded; the least recently used entry goes first.
class ParagraphMetrics {
  public:
    // The heights (ascent and descent) of the lines `paragraph` breaks into at
    // `width`, as it breaks inside a longer text. A paragraph other than the
    // last ends with its line separator.
    // `fontKey` names the font (FontKey); the table keeps no font itself, so
    // that nothing of Qt's font machinery outlives the application.
    const std::vector<qreal>& Lines(const QString& paragraph, bool last, const QFont& font,
                                    const QString& fontKey, int dpi, const QTextOption& option,
                                    qreal width) {
        const size_t hash = qHash(paragraph);
        const qreal tabs = option.tabStopDistance();
        ++m_clock;
        for (Entry& e : m_entries)
            if (e.Hash == hash && e.Width == width && e.Dpi == dpi && e.Last == last &&
                e.Tabs == tabs && e.Text == paragraph && e.Font == fontKey) {
                e.Used = m_clock;
                return e.Heights;
            }
        Entry* slot;
        if (m_entries.size() < Capacity) {
            slot = &m_entries.emplace_back();
        } else {
            slot =
                &*std::min_element(m_entries.begin(), m_entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.Used < b.Used; });
            *slot = Entry();
        }
        *slot = {hash,  paragraph, fontKey,
                 dpi,   last,      tabs,
                 width, m_clock,   Measure(paragraph, last, font, option, width)};
        return slot->Heights;
    }

  private:
    static constexpr size_t Capacity = 128;
    struct Entry {
        size_t Hash = 0;
        QString Text;
        QString Font;
        int Dpi = 0;
        bool Last = false;
        qreal Tabs = 0;
        qreal Width = 0;
        uint64_t Used = 0;
        std::vector<qreal> Heights;
    };

    static std::vector<qreal> Measure(const QString& paragraph, bool last, const QFont& font,
                                      const QTextOption& option, qreal width) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        std::vector<qreal> heights;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            // The empty line after a closing separator belongs to the next
            // paragraph.
            if (!last && line.textStart() >= paragraph.size())
                break;
            heights.push_back(line.ascent() + line.descent());
        }
        layout.endLayout();
        return heights;
    }

    std::vector<Entry> m_entries;
    uint64_t m_clock = 0;
};

ParagraphMetrics& Paragraphs() {
    static ParagraphMetrics metrics;
    return metrics;
}

} // namespace

// The height of the text broken at `width`, from the heights of its
// paragraphs measured one by one.
qreal TLabel::TextLayout::HeightByParagraphs(qreal width) const {
    qreal height = -leading;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QChar::LineSeparator, start);
        const bool last = end < 0;
        const QString paragraph = text.mid(start, last ? -1 : end + 1 - start);
        for (qreal line :
             Paragraphs().Lines(paragraph, last, font, fontKey, dpi, layout.textOption(), width)) {
            height += leading;
            height = qCeil(height);
            height += line;
        }
        if (last)
            break;
        start = end + 1;
    }
    return height;
}

} // namespace diradev
