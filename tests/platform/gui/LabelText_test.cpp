// Labels shape their caption once and measure and paint from that layout; the
// sizes and pixels must be those of Qt's own boundingRect and drawText on the
// label's rectangle, whatever the caption, alignment, wrapping and font.
#include "platform/gui/Forms.h"
#include "platform/gui/QtText.h"
#include "platform/gui/StdCtrls.h"
#include "tests/support/FormsTest.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <climits>
#include <string>
#include <vector>

using namespace diradev;
using diradev::test::FormsTest;

namespace {

// The text Qt is given for a caption: line breaks as newlines, accelerator
// marks left out.
QString QtText(const std::string& caption) {
    QString q = ToQString(caption);
    // The pair goes first: replacing a lone "\r" earlier would turn "\r\n" into two newlines and
    // put an empty line after each line of the caption.
    q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    // A mark is dropped and the character after it is kept whatever it is, so "&Save && go"
    // becomes "Save & go". A mark that ends the caption has nothing after it and just vanishes.
    for (qsizetype i = 0; i < q.size(); ++i) {
        if (q[i] != QLatin1Char('&'))
            out.append(q[i]);
        else if (i + 1 < q.size())
            out.append(q[++i]);
    }
    return out;
}

// Flags for painting; QtSize measures with flags of its own, as alignment moves the text but does
// not change its size. Left and top are the fallbacks of the two choices. Without Qt::TextWordWrap
// the lines break at newlines only.
int QtFlags(TAlignment alignment, TTextLayout layout, bool wrap) {
    int flags = Qt::TextExpandTabs;
    flags |= alignment == taRightJustify ? Qt::AlignRight
             : alignment == taCenter     ? Qt::AlignHCenter
                                         : Qt::AlignLeft;
    flags |= layout == tlCenter   ? Qt::AlignVCenter
             : layout == tlBottom ? Qt::AlignBottom
                                  : Qt::AlignTop;
    if (wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// The size Qt measures for a caption, as an auto-sized label takes it.
QSize QtSize(const QFont& font, const std::string& caption, bool wrap, int width) {
    QString text = QtText(caption);
    // An empty text has no height in Qt, but a label without a caption is expected to stay one
    // line high, so a blank stands in for it.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    QFontMetrics fm(font);
    if (wrap) {
        // The width is at least 1 so that the rectangle is never empty, and the height is so large
        // that it sets no limit. Half of INT_MAX leaves Qt room to add to it without overflow.
        QRect r = fm.boundingRect(
            QRect(0, 0, std::max(1, width), INT_MAX / 2),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, text);
        // A wrapping label keeps the width it was given and only its height follows the text, so
        // the measured width is not used.
        return QSize(width, r.height());
    }
    QRect r = fm.boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text);
    return r.size();
}

// A widget that paints a caption with Qt's drawText on its rectangle.
class QtTextWidget : public QWidget {
  public:
    QtTextWidget(QWidget* parent, const QFont& font, QString text, int flags)
        : QWidget(parent), m_font(font), m_text(std::move(text)), m_flags(flags) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The label under test is opaque and white with black text; the same ground here lets the
        // two grabs be compared whole.
        p.fillRect(rect(), Qt::white);
        p.setFont(m_font);
        p.setPen(Qt::black);
        p.drawText(rect(), m_flags, m_text);
    }

  private:
    QFont m_font;
    QString m_text;
    int m_flags;
};

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct TCase {
    const char* name;
    std::string caption;
    TAlignment alignment;
    TTextLayout layout;
    bool wrap;
    int width;  // for wrapping labels; others size themselves
    int height; // 0: as measured; else fixed, to cut or centre the text
};

// Short headings, runs of empty lines and a paragraph too long for the widths used below, so that
// one caption has both kinds of line break: those in the text and those made by wrapping.
const std::string Long =
    "Play Tips:\r\nKeep this unit in cover until the enemy has fired, then close in.\r\n\r\n"
    "\r\n\r\nAshen Throne\r\nLOCAL LEADER: Regent-Marshal\r\nQUOTE: \"The throne is ash.\"\r\n"
    "When the volcano fields of the south buried the old capital, the court did not die with "
    "it; its marshals dug the royal foundries out of the cinders.";

// Where a height is given, it decides whether the text fits: 80 pixels for "one" and "two" leave
// room above them, while 45 for the long text makes it run out of the rectangle.
const TCase Cases[] = {
    {"OneLine", "001", taLeftJustify, tlTop, false, 0, 0},
    {"RightAligned", "10/12\"", taRightJustify, tlTop, false, 0, 0},
    {"Centred", "Primary 0/8\"\r\nSecondary 0/6\"", taCenter, tlTop, false, 0, 0},
    {"Accelerators", "&Save && go", taLeftJustify, tlTop, false, 0, 0},
    {"Windows1252", "Caf\xE9 \x80\x96 na\xEFve", taLeftJustify, tlTop, false, 0, 0},
    {"TrailingBlanks", "12 Pts   ", taLeftJustify, tlTop, false, 0, 0},
    {"LeadingBlanks", "   12", taRightJustify, tlTop, false, 0, 0},
    {"TabsExpandedOnTheLeft", "a\tb\tc", taLeftJustify, tlTop, false, 0, 0},
    {"TabsAsBlanksOnTheRight", "a\tb\tc", taRightJustify, tlTop, false, 0, 0},
    {"WrappedLongText", Long, taLeftJustify, tlTop, true, 478, 0},
    {"WrappedNarrower", Long, taLeftJustify, tlTop, true, 462, 0},
    {"WrappedVeryNarrow", Long, taLeftJustify, tlTop, true, 40, 0},
    {"WrappedCentred", Long, taCenter, tlTop, true, 300, 0},
    {"WrappedRight", Long, taRightJustify, tlTop, true, 300, 0},
    {"EndsWithLineBreaks", "Play Tips:\r\nStay back.\r\n\r\n", taLeftJustify, tlTop, true, 200, 0},
    {"OnlyLineBreaks", "\r\n\r\n", taLeftJustify, tlTop, true, 200, 0},
    {"AWordLongerThanTheLine", "Unbreakablewordthatisfarlongerthanthelabel and more", taLeftJustify,
     tlTop, true, 60, 0},
    {"CutAtTheBottom", Long, taLeftJustify, tlTop, true, 300, 50},
    {"CentredVertically", Long, taLeftJustify, tlCenter, true, 300, 60},
    {"AtTheBottom", "one\r\ntwo", taLeftJustify, tlBottom, false, 0, 80},
    {"OverflowAtTheBottom", Long, taLeftJustify, tlBottom, true, 300, 45},
};

// GoogleTest finds this by the type of its argument and uses it in messages; otherwise it would
// print the bytes of the struct.
void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelTextTest : public FormsTest, public ::testing::WithParamInterface<TCase> {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        form = TComponent::Create<TForm>(nullptr);
        form->SetAutoScroll(false);
        form->SetClientSize(900, 1200);
    }
    TForm* form = nullptr;
};

TEST_P(LabelTextTest, SizeAndPixelsAreQtsOwn) {
    const TCase& c = GetParam();
    for (const char* fontName : {"Arial", "MS Sans Serif"}) {
        SCOPED_TRACE(fontName);
        auto* label = TComponent::Create<TLabel>(form);
        label->SetParent(form);
        label->Font().SetName(fontName);
        label->Font().SetHeight(-15);
        label->Font().SetStyle(fsBold);
        label->Font().SetColor(clBlack);
        label->SetColor(clWhite);
        label->SetTransparent(false);
        label->SetAlignment(c.alignment);
        label->SetLayout(c.layout);
        label->SetWordWrap(c.wrap);
        // The width comes before the caption, because setting the caption measures an auto-sized
        // label and the wrapping depends on the width at that time.
        if (c.wrap)
            label->SetWidth(c.width);
        label->SetCaption(c.caption);
        const QFont font = label->Font().ToQFont();
        const QSize measured = QtSize(font, c.caption, c.wrap, c.width);
        EXPECT_EQ(label->Width(), measured.width());
        EXPECT_EQ(label->Height(), measured.height());
        // Measured again at another width and back: the same as Qt each time.
        if (c.wrap) {
            // The height is read after AdjustBounds, which measures at the new width. Going back
            // to the first width shows that no line breaks of the wider layout are left over.
            label->SetWidth(c.width + 37);
            label->AdjustBounds();
            EXPECT_EQ(label->Height(), QtSize(font, c.caption, true, c.width + 37).height());
            label->SetWidth(c.width);
            label->AdjustBounds();
            EXPECT_EQ(label->Height(), measured.height());
        }
        if (c.height) {
            // Auto-sizing goes off first, as it would otherwise replace the fixed height by the
            // measured one.
            label->SetAutoSize(false);
            label->SetHeight(c.height);
        }
        // The reference has a parent but lives on the stack: it is destroyed at the end of each
        // round and leaves the parent's children then, so the parent does not delete it a second
        // time.
        QtTextWidget reference(form->ClientWidget(), font, QtText(c.caption),
                               QtFlags(c.alignment, c.layout, c.wrap));
        // With the label's geometry, drawText gets a rectangle of the same size, fixed height
        // included.
        reference.setGeometry(label->Widget()->geometry());
        // Painted twice: the second paint reuses the layout of the first.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(label->Widget()->grab().toImage(), reference.grab().toImage()) << pass;
        label->Free();
    }
}

// The names come out as Captions/LabelTextTest.SizeAndPixelsAreQtsOwn/OneLine.
INSTANTIATE_TEST_SUITE_P(Captions, LabelTextTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One label lives through a whole test, so each change meets the layout kept from the step before.
class LabelChangesTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        form = TComponent::Create<TForm>(nullptr);
        form->SetClientSize(600, 600);
        label = TComponent::Create<TLabel>(form);
        label->SetParent(form);
        label->Font().SetName("Arial");
        label->Font().SetHeight(-15);
    }
    // Reads font, caption and width from the label as it stands, so it has to be called after the
    // change. When wrapping, the width it returns is the label's own and the height is what is
    // really compared.
    QSize QtMeasure(bool wrap) const {
        return QtSize(label->Font().ToQFont(), label->Caption(), wrap, label->Width());
    }
    TForm* form = nullptr;
    TLabel* label = nullptr;
};

// Whatever changes what is measured, an auto-sized label takes the new size.
TEST_F(LabelChangesTest, EveryChangeOfTextOrFontResizesTheLabel) {
    label->SetCaption("Hover Cursor");
    const int narrow = label->Width();
    EXPECT_EQ(QSize(label->Width(), label->Height()), QtMeasure(false));
    label->SetCaption("Hover Cursor for Information");
    EXPECT_GT(label->Width(), narrow);
    EXPECT_EQ(QSize(label->Width(), label->Height()), QtMeasure(false));

    // The change is made on the font object, not through a method of the label, and the label must
    // still have its new size when it is read.
    label->Font().SetHeight(-22);
    EXPECT_EQ(QSize(label->Width(), label->Height()), QtMeasure(false));
    label->Font().SetStyle(fsBold);
    EXPECT_EQ(QSize(label->Width(), label->Height()), QtMeasure(false));

    // Measured as "AB" first; with the marks shown it is three characters, "A&B", and so wider.
    label->SetCaption("A&B");
    const int withoutMark = label->Width();
    label->SetShowAccelChar(false);
    EXPECT_GT(label->Width(), withoutMark); // the "&" is drawn now

    // QtText leaves marks out, so the label is set back to do the same before it is compared with
    // Qt again.
    label->SetShowAccelChar(true);
    label->SetWordWrap(true);
    label->SetWidth(120);
    label->SetCaption(Long);
    EXPECT_EQ(QSize(label->Width(), label->Height()), QtMeasure(true));
    label->Font().SetHeight(-11);
    EXPECT_EQ(QSize(label->Width(), label->Height()), QtMeasure(true));
}

// Texts that share paragraphs with texts measured before are measured from
// what was kept; a paragraph in another place, width or font is not.
TEST_F(LabelChangesTest, SharedParagraphsMeasureAsTheWholeText) {
    label->SetWordWrap(true);
    label->SetWidth(300);
    const std::string shared = "\r\n\r\nAshen Throne\r\nWhen the volcano fields of the south "
                               "buried the old capital, the court did not die with it.";
    // The heads differ in their number of lines, so the shared paragraphs land at another height
    // each time. The empty head makes the caption begin with the shared line breaks.
    const std::vector<std::string> heads = {"Play Tips:\r\nStay back.", "",
                                            "Play Tips:\r\nA much longer tip that wraps onto "
                                            "more than one line of this label for sure.",
                                            "\r\n"};
    for (int width : {300, 180, 300}) {
        // A new width is taken by the next measuring, as the draw manager asks.
        label->SetWidth(width);
        label->AdjustBounds();
        for (const std::string& head : heads) {
            label->SetCaption(head + shared);
            EXPECT_EQ(label->Height(), QtMeasure(true).height()) << width << " " << head;
        }
        // The xor flips bold and leaves it so for the next width. heads[0] was measured at this
        // width in the other weight just before, so a height kept without regard to the font would
        // show.
        label->Font().SetStyle(label->Font().Style() ^ fsBold);
        label->SetCaption(heads[0] + shared);
        EXPECT_EQ(label->Height(), QtMeasure(true).height()) << width;
    }
}

} // namespace
