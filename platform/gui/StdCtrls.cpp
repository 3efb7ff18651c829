/*
 * Wraps Qt widgets as controls that take and give Windows-1252 text. Each constructor hands
 * TControl a ControlWidget, and accessors such as Button() or Edit() cast Widget() back to the Qt
 * type. Setters store the value and pass it on to the widget, while a label measures and paints
 * its own text from a cached layout, which has to be dropped before a new caption or font is
 * measured. Clicks reach Click through Guarded, and the memo and the list box offer the lines held
 * by their Qt widgets as TStrings.
 */
#include "platform/gui/StdCtrls.h"

#include "core/Exception.h"
#include "platform/gui/ControlWidget.h"
#include "platform/gui/Forms.h"
#include "platform/gui/LabelText.h"
#include "platform/gui/QtText.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace diradev {

namespace {

QString Lines1252(const std::string& text) {
    // CR LF and a lone CR both break a line.
    QString q = ToQString(text);
    // Pairs go first: replacing a lone CR before them would turn CR LF into two breaks.
    q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

Qt::Alignment HorizontalAlignment(TAlignment a) {
    switch (a) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw EListError(Format("List index out of bounds (%d)", index));
}

} // namespace

// --- TStrings -----------------------------------------------------------------

std::string TStrings::Text() const {
    std::string out;
    // The last line gets its CR LF too: lines "a" and "b" give "a\r\nb\r\n", which SetText reads
    // back as the same two lines.
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(const std::string& text) {
    Clear();
    size_t start = 0;
    // A break at the very end adds no empty line, since start then equals the size. Breaks in
    // between do: "a\n\nb" gives "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(text.substr(start));
            break;
        }
        Add(text.substr(start, end - start));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

// --- TLabel -------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner, new ControlWidget<QWidget>(this)) {
    Widget()->setGeometry(0, 0, 65, 17);
    AdjustBounds();
}

TLabel::~TLabel() = default;

QString TLabel::DisplayText() const {
    QString q = Lines1252(m_caption);
    if (!m_showAccelChar)
        return q;
    QString out;
    out.reserve(q.size());
    // A single ampersand is dropped and the character after it kept as it is: "&File" shows File,
    // "&&" shows one ampersand, and one at the very end vanishes.
    for (qsizetype i = 0; i < q.size(); ++i) {
        if (q[i] != QLatin1Char('&'))
            out.append(q[i]);
        else if (i + 1 < q.size())
            out.append(q[++i]);
    }
    return out;
}

int TLabel::TextFlags() const {
    int flags = int(HorizontalAlignment(m_alignment)) | Qt::TextExpandTabs;
    switch (m_layout) {
    case tlCenter:
        flags |= Qt::AlignVCenter;
        break;
    case tlBottom:
        flags |= Qt::AlignBottom;
        break;
    default:
        flags |= Qt::AlignTop;
        break;
    }
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

const QFont& TLabel::PaintFont() const {
    // Built on first use and kept until FontChanged drops it, so the returned reference must not
    // be held across a font change.
    if (!m_paintFont)
        m_paintFont = std::make_unique<QFont>(Font().ToQFont());
    return *m_paintFont;
}

void TLabel::TextChanged() {
    m_text.reset();
}

// Gives the cached layout or builds a new one; null tells the caller to let Qt measure or draw the
// text. Only tab handling and resolution are compared here, so changes of caption, font or
// accelerator display must go through TextChanged. The width is not part of the cache: callers run
// Break with theirs before reading lines. A rebuild ends the life of any layout returned earlier.
TLabel::TextLayout* TLabel::Laid(bool expandTabs) {
    QWidget* w = Widget();
    if (!w)
        return nullptr;
    const int dpi = w->logicalDpiY();
    if (m_text && m_text->expandTabs == expandTabs && m_text->dpi == dpi)
        return m_text.get();
    m_text.reset();
    QString text = DisplayText();
    if (!MapForLayout(text, expandTabs))
        return nullptr;
    const QFont font(PaintFont(), w);
    // Underlines and strike-outs are drawn by Qt across the lines of the
    // whole text; those labels keep Qt's own drawing.
    if (font.underline() || font.strikeOut() || font.overline())
        return nullptr;
    m_text = std::make_unique<TextLayout>(text, font, expandTabs, dpi);
    QFontMetricsF fm(font);
    m_text->leading = fm.leading();
    m_text->fontKey = FontKey(font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    // Tab stops stand eight widths of "x" apart, in whole pixels: an "x" of 6.6 gives 52.8,
    // rounded to 53.
    if (expandTabs && text.contains(u'\t'))
        option.setTabStopDistance(qRound(fm.horizontalAdvance(u'x') * 8));
    m_text->layout.setTextOption(option);
    // Without the cache QTextLayout throws most of its shaping away after laying out, and each
    // paint would have to do it again.
    m_text->layout.setCacheEnabled(true);
    return m_text.get();
}

void TLabel::SetCaption(const std::string& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    // The old layout must go before AdjustBounds, which would otherwise measure the former
    // caption.
    TextChanged();
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment alignment) {
    if (alignment == m_alignment)
        return;
    // The lines are laid out from the left and shifted by Paint, so a repaint is enough.
    m_alignment = alignment;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    // Switching it off leaves the label at its present size, as AdjustBounds then returns at once.
    m_autoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool show) {
    m_showAccelChar = show;
    TextChanged();
    AdjustBounds();
    Invalidate();
}

void TLabel::AdjustBounds() {
    if (!m_autoSize)
        return;
    int width, height;
    TextLayout* laid = nullptr;
    // An empty caption is measured as one blank; the device's resolution must
    // be the one the metrics of the bare font assume.
    if (!m_caption.empty() && Widget() &&
        QFontMetricsF(PaintFont()).fontDpi() == Widget()->logicalDpiY())
        laid = Laid(true);
    if (laid && !laid->text.isEmpty()) {
        const qreal lineWidth = m_wordWrap ? std::max(1, Width()) : NoWrapWidth;
        laid->Break(lineWidth);
        qreal w = 0;
        for (qreal lw : laid->widths)
            w = std::max(w, lw);
        // A wrapped label keeps its width and adapts only its height; others become as wide as
        // their widest line. Rounding up keeps a fraction of a pixel from being cut off: 40.2
        // becomes 41.
        width = m_wordWrap ? Width() : qCeil(w);
        height = laid->bottoms.empty() ? 0 : qCeil(laid->bottoms.back());
    } else {
        QFontMetrics fm(PaintFont());
        QString text = DisplayText();
        // A blank gives an empty label the height of one line instead of none.
        if (text.isEmpty())
            text = QStringLiteral(" ");
        if (m_wordWrap) {
            QRect r = fm.boundingRect(
                QRect(0, 0, std::max(1, Width()), INT_MAX / 2),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, text);
            width = Width();
            height = r.height();
        } else {
            QRect r = fm.boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2),
                                      Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text);
            width = r.width();
            height = r.height();
        }
    }
    int left = Left();
    // Keeps the right edge in place: a label at 10 that shrinks from 80 to 50 wide moves to 40.
    // Width() is still the old width here, so this has to come before SetBounds.
    if (m_alignment == taRightJustify && !m_wordWrap)
        left += Width() - width;
    SetBounds(left, Top(), width, height);
}

void TLabel::Paint(QPainter& painter) {
    const QRect r = Widget()->rect();
    if (!m_transparent)
        painter.fillRect(r, ControlColor(Color()));
    painter.setFont(PaintFont());
    painter.setPen(Enabled() ? ControlColor(Font().Color()) : ControlColor(clBtnShadow));
    if (m_caption.empty())
        return;
    const int flags = TextFlags();
    // AdjustBounds lays out with tabs expanded, but here only left-aligned text does. A centred or
    // right-aligned label that sizes itself therefore has its layout rebuilt between measuring and
    // painting.
    TextLayout* laid =
        painter.layoutDirection() == Qt::LeftToRight ? Laid(m_alignment == taLeftJustify) : nullptr;
    // The layout fits only the font and resolution it was made for; a painter on another kind of
    // device falls back to Qt's drawing.
    if (!laid || laid->dpi != painter.device()->logicalDpiY() || !(painter.font() == laid->font)) {
        painter.drawText(r, flags, DisplayText());
        return;
    }
    if (laid->text.isEmpty())
        return;
    const QRectF rect(r);
    laid->Break(m_wordWrap ? std::max<qreal>(0, rect.width()) : NoWrapWidth);
    // Lines are drawn down to the first that reaches the bottom edge.
    size_t count = 0;
    qreal width = 0, height = 0;
    // With bottoms at 13, 26 and 39 in a label 30 high, three lines are counted and height is 39.
    while (count < laid->bottoms.size()) {
        width = std::max(width, laid->widths[count]);
        height = laid->bottoms[count++];
        if (height >= rect.height())
            break;
    }
    // Only the counted lines are placed: 39 pixels of text aligned to the bottom of a label 30
    // high start at -9, so the first line is cut, not the last.
    qreal yoff = 0, xoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (rect.height() - height) / 2;
    // This xoff belongs to the widest line and serves the clip test alone; the drawing loop works
    // out one for each line.
    if (flags & Qt::AlignRight)
        xoff = rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (rect.width() - width) / 2;
    const bool clip = !rect.contains(QRectF(rect.x() + xoff, rect.y() + yoff, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (size_t i = 0; i < count; ++i) {
        const TextLayout::Line& at = laid->lines[i];
        QTextLine line = at.Get();
        const qreal advance = line.horizontalAdvance();
        xoff = 0;
        if (flags & Qt::AlignRight)
            xoff = rect.width() - advance;
        else if (flags & Qt::AlignHCenter)
            xoff = (rect.width() - advance) / 2;
        // Drawn where it stands in the whole text, whatever its place in the
        // layout it comes from.
        line.draw(&painter, QPointF(rect.x() + xoff, rect.y() + yoff + at.top - line.y()));
    }
    if (clip)
        painter.restore();
}

void TLabel::FontChanged() {
    // Both caches go first, so that AdjustBounds measures with the new font.
    m_paintFont.reset();
    TextChanged();
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::ColorChanged() {
    Invalidate();
}

// --- TButton ------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TControl(owner, new ControlWidget<QPushButton>(this)) {
    QPushButton* b = Button();
    // In a QDialog an auto-default button becomes the default when it gets the focus; here
    // SetDefault alone decides.
    b->setAutoDefault(false);
    b->setGeometry(0, 0, 75, 25);
    QObject::connect(b, &QPushButton::clicked, b, [this] { Guarded([this] { Click(); }); });
}

QPushButton* TButton::Button() const {
    return static_cast<QPushButton*>(Widget());
}

void TButton::SetCaption(const std::string& caption) {
    m_caption = caption;
    Button()->setText(ToQString(caption));
}

void TButton::SetDefault(bool value) {
    m_default = value;
    Button()->setDefault(value);
}

void TButton::Click() {
    // The form takes this button's result on every click, whatever its value, before OnClick runs.
    if (TForm* form = ParentForm())
        form->SetModalResult(m_modalResult);
    if (OnClick)
        OnClick(*this);
}

// --- TSpeedButton -------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* owner)
    : TControl(owner, new ControlWidget<QToolButton>(this)) {
    QToolButton* b = Button();
    // Qt flips a checkable button itself before it emits clicked. m_down is the state that counts,
    // and SyncDown brings the widget back to it.
    b->setCheckable(true);
    // A click leaves the keyboard focus with the control that has it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setGeometry(0, 0, 23, 22);
    QObject::connect(b, &QToolButton::clicked, b, [this] { Guarded([this] { Click(); }); });
}

QToolButton* TSpeedButton::Button() const {
    return static_cast<QToolButton*>(Widget());
}

void TSpeedButton::SetCaption(const std::string& caption) {
    m_caption = caption;
    Button()->setText(ToQString(caption));
}

void TSpeedButton::SetGroupIndex(int index) {
    m_groupIndex = index;
    // Group 0 means a plain button that cannot stay down.
    if (index == 0)
        m_down = false;
    SyncDown();
}

void TSpeedButton::SetFlat(bool flat) {
    m_flat = flat;
    Button()->setAutoRaise(flat);
}

void TSpeedButton::SyncDown() {
    // setChecked emits toggled but not clicked, so this does not lead back into Click.
    if (Button()->isChecked() != m_down)
        Button()->setChecked(m_down);
}

void TSpeedButton::SetDown(bool down) {
    if (m_groupIndex == 0)
        down = false;
    // Without m_allowAllUp a button that is down refuses to be raised, so that its group keeps one
    // pressed; it goes up when another of the group goes down.
    if (down != m_down && !(m_down && !m_allowAllUp)) {
        m_down = down;
        if (down && Parent()) {
            for (int i = 0; i < Parent()->ControlCount(); ++i) {
                auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
                if (other && other != this && other->m_groupIndex == m_groupIndex) {
                    // Set directly, because SetDown(false) would refuse on a button without
                    // m_allowAllUp.
                    other->m_down = false;
                    other->SyncDown();
                }
            }
        }
    }
    // Done even when the request was refused, as the widget may already show the other state.
    SyncDown();
}

void TSpeedButton::Click() {
    if (m_groupIndex != 0) {
        if (!m_down)
            SetDown(true);
        else if (m_allowAllUp)
            SetDown(false);
    }
    // When the pressed button of a group without m_allowAllUp is clicked, Qt has just unchecked it
    // while m_down is still true; this checks it again. In group 0 it undoes Qt's check in the
    // same way. OnClick runs in either case.
    SyncDown();
    if (OnClick)
        OnClick(*this);
}

// --- TMemo --------------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TControl(owner, new ControlWidget<QTextEdit>(this)) {
    QTextEdit* e = Edit();
    e->setAcceptRichText(false);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setLineWrapMode(QTextEdit::WidgetWidth);
    e->setGeometry(0, 0, 185, 89);
    e->document()->setDocumentMargin(2);
    StoreParentColor(false);
    SetColor(clWindow);
    // A QTextDocument has at least one block, so it cannot tell no lines from one empty line;
    // m_noLines does. Typing ends the state of no lines, and deleting that text again leaves one
    // empty line.
    QObject::connect(e, &QTextEdit::textChanged, e, [this] {
        if (!Edit()->document()->isEmpty())
            m_noLines = false;
    });
}

QTextEdit* TMemo::Edit() const {
    return static_cast<QTextEdit*>(Widget());
}

void TMemo::SetAlignment(TAlignment alignment) {
    m_alignment = alignment;
    ApplyAlignment();
}

void TMemo::ApplyAlignment() {
    QTextDocument* doc = Edit()->document();
    QTextOption opt = doc->defaultTextOption();
    opt.setAlignment(HorizontalAlignment(m_alignment));
    doc->setDefaultTextOption(opt);
    // A block's own alignment wins over the document's default, so the existing blocks are changed
    // as well. Merging keeps their other properties, and a separate cursor leaves the user's
    // selection alone.
    QTextCursor c(doc);
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(HorizontalAlignment(m_alignment));
    c.mergeBlockFormat(f);
}

void TMemo::SetBorder(bool border) {
    m_border = border;
    Edit()->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

bool TMemo::ReadOnly() const {
    return Edit()->isReadOnly();
}
void TMemo::SetReadOnly(bool readOnly) {
    Edit()->setReadOnly(readOnly);
}

void TMemo::SetWordWrap(bool wordWrap) {
    m_wordWrap = wordWrap;
    Edit()->setLineWrapMode(wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TMemo::ColorChanged() {
    QPalette pal = Edit()->palette();
    // Base is the palette role behind the text of an edit field; Window would not colour it.
    pal.setColor(QPalette::Base, ControlColor(Color()));
    Edit()->setPalette(pal);
}

void TMemo::FontChanged() {
    TControl::FontChanged();
    QPalette pal = Edit()->palette();
    pal.setColor(QPalette::Text, ControlColor(Font().Color()));
    Edit()->setPalette(pal);
}

std::vector<std::string> TMemo::MemoLines::All() const {
    QTextEdit* e = m_memo.Edit();
    std::vector<std::string> out;
    if (e->document()->isEmpty() && m_memo.m_noLines)
        return out;
    // An empty document that is not marked as having no lines gives one empty string here, and
    // "a\n" gives "a" and "".
    const QStringList parts = e->toPlainText().split(QLatin1Char('\n'));
    for (const QString& p : parts)
        out.push_back(FromQString(p));
    return out;
}

int TMemo::MemoLines::Count() const {
    return static_cast<int>(All().size());
}

std::string TMemo::MemoLines::Get(int index) const {
    // The whole text is converted on each call, and the index is checked against the same copy it
    // then reads.
    std::vector<std::string> all = All();
    CheckIndex(index, static_cast<int>(all.size()));
    return all[static_cast<size_t>(index)];
}

void TMemo::MemoLines::Add(const std::string& line) {
    QTextEdit* e = m_memo.Edit();
    QString q = ToQString(line);
    // Only CR is removed. An LF within the line still starts a new block, so such a line counts as
    // two afterwards.
    q.replace(QLatin1Char('\r'), QString());
    QTextCursor c(e->document());
    c.movePosition(QTextCursor::End);
    // The first line goes into the block an empty document already has; inserting another would
    // put an empty line ahead of it.
    if (Count() > 0)
        c.insertBlock();
    c.insertText(q);
    // Needed for an empty first line: the document stays empty, so the textChanged handler would
    // leave the mark set and Count would remain 0.
    m_memo.m_noLines = false;
    m_memo.ApplyAlignment();
}

void TMemo::MemoLines::Clear() {
    m_memo.Edit()->clear();
    // clear() leaves one empty block behind; this mark is what makes Count answer 0.
    m_memo.m_noLines = true;
}

// --- TListBox -----------------------------------------------------------------

TListBox::TListBox(TComponent* owner) : TControl(owner, new ControlWidget<QListWidget>(this)) {
    List()->setGeometry(0, 0, 121, 97);
    StoreParentColor(false);
    SetColor(clWindow);
}

QListWidget* TListBox::List() const {
    return static_cast<QListWidget*>(Widget());
}

int TListBox::ItemIndex() const {
    return List()->currentRow();
}

void TListBox::SetItemIndex(int index) {
    // -1 stands for no choice and removes the highlight as well; other values outside the list
    // raise EListError.
    if (index == -1) {
        List()->setCurrentRow(-1);
        List()->clearSelection();
        return;
    }
    CheckIndex(index, List()->count());
    List()->setCurrentRow(index);
}

void TListBox::ColorChanged() {
    QPalette pal = List()->palette();
    pal.setColor(QPalette::Base, ControlColor(Color()));
    List()->setPalette(pal);
}

int TListBox::BoxItems::Count() const {
    return m_box.List()->count();
}

std::string TListBox::BoxItems::Get(int index) const {
    // Must come first: item() gives null for a row that does not exist.
    CheckIndex(index, Count());
    return FromQString(m_box.List()->item(index)->text());
}

void TListBox::BoxItems::Add(const std::string& line) {
    m_box.List()->addItem(ToQString(line));
}

void TListBox::BoxItems::Clear() {
    m_box.List()->clear();
}

// --- TProgressBar -------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* owner)
    : TControl(owner, new ControlWidget<QProgressBar>(this)) {
    Bar()->setTextVisible(false);
    Bar()->setGeometry(0, 0, 150, 16);
    Apply();
}

QProgressBar* TProgressBar::Bar() const {
    return static_cast<QProgressBar*>(Widget());
}

void TProgressBar::Apply() {
    // The limits may stand in the wrong order while they are set one after the other, and
    // std::clamp needs lo <= hi. With m_min 200, m_max 100 and position 50 the range is 100 to 200
    // and the position becomes 100. The held value is stored, so widening the range later does not
    // bring the old position back: set the limits before the position.
    int lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    m_position = std::clamp(m_position, lo, hi);
    Bar()->setRange(lo, hi);
    Bar()->setValue(m_position);
}

void TProgressBar::SetMin(int min) {
    m_min = min;
    Apply();
}

void TProgressBar::SetMax(int max) {
    m_max = max;
    Apply();
}

void TProgressBar::SetPosition(int position) {
    m_position = position;
    Apply();
}

} // namespace diradev
