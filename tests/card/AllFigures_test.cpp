// Every figure of the shipped data file on the card, in both arrangements:
// the whole text shows, nothing lies beyond the client area, and the text
// does not run into the dial, the overheat block or the ability slots.
#include "CardFixture.h"

#include "card/DrawManagerDef.h"
#include "platform/gui/QtText.h"
#include "platform/gui/StdCtrls.h"

#include <QFontMetrics>
#include <QStyle>
#include <climits>

using namespace diradev;
using namespace diradev::test;

namespace {

class AllFiguresTest : public CardTest {
  protected:
    const char* Data() const override { return nullptr; }
};

TEST_F(AllFiguresTest, EveryCardShowsWhole) {
    TformFigureStats& card = Card();
    auto& manager = dynamic_cast<TFigureDrawManager&>(*card.DrawManager());
    RefPtr<IFigList> master = Game->GetMasterList();
    ASSERT_GE(master->Count(), 200);
    for (bool wide : {false, true}) {
        card.SetWideLayout(wide);
        for (int32_t i = 0; i < master->Count(); ++i) {
            RefPtr<IFigure> figure = master->FigureAt(i);
            card.ShowFigure(figure, true);
            const std::string number = figure->GetNumber() + (wide ? " wide" : "");
            EXPECT_FALSE(card.VertScrollBarVisible()) << number;
            EXPECT_FALSE(card.HorzScrollBarVisible()) << number;
            EXPECT_EQ(card.CurrentFigure(), figure) << number;
            if (wide)
                continue;
            const TLabel& text = card.PlaytipLabel();
            ASSERT_TRUE(text.Visible()) << number;
            EXPECT_LE(text.Bottom() + 20, card.ClientHeight()) << number;
            for (int r = -1; r <= figure->GetClickCount(); ++r)
                for (int j = 0; j < StatCount; ++j) {
                    const TControl& box = manager.Row(r).Cell(j).Box();
                    if (box.Visible()) {
                        EXPECT_LE(box.Bottom(), text.Top()) << number << " row " << r;
                    }
                }
            for (int s = 0; s < AbilitySlotCount; ++s)
                if (card.AbilitySlot(s).Icon->Visible()) {
                    EXPECT_LE(card.AbilitySlot(s).Caption->Bottom(), text.Top()) << number;
                }
            const bool vents =
                card.MiscInfoImage->Visible() && card.MiscInfoImage->Hint().rfind("Vent", 0) == 0;
            EXPECT_EQ(figure->GetMount() == MountMech, vents) << number;
        }
    }
}

// The text label's height is the one Qt measures for its text at its width,
// on every figure and at both widths the card lays the text out at (with and
// without the scroll bar that comes and goes while the card is filled), so
// the paragraphs the texts share are measured as the whole text would be.
TEST_F(AllFiguresTest, EveryTextMeasuresAsQtMeasuresIt) {
    TformFigureStats& card = Card();
    TLabel& probe = *TComponent::Create<TLabel>(&card);
    probe.SetParent(&card);
    probe.Hide();
    probe.Font().Assign(card.PlaytipLabel().Font());
    probe.SetWordWrap(true);
    const int scrollBar = card.Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    RefPtr<IFigList> master = Game->GetMasterList();
    auto qtHeight = [](const TLabel& label) {
        QString text = ToQString(label.Caption());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return QFontMetrics(label.Font().ToQFont())
            .boundingRect(QRect(0, 0, label.Width(), INT_MAX / 2),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs,
                          text)
            .height();
    };
    for (int32_t i = 0; i < master->Count(); ++i) {
        RefPtr<IFigure> figure = master->FigureAt(i);
        card.ShowFigure(figure, true);
        const TLabel& text = card.PlaytipLabel();
        EXPECT_EQ(text.Height(), qtHeight(text)) << figure->GetNumber();
        for (int width : {text.Width(), text.Width() - scrollBar}) {
            probe.SetWidth(width);
            probe.SetCaption(text.Caption());
            probe.AdjustBounds();
            EXPECT_EQ(probe.Height(), qtHeight(probe)) << figure->GetNumber() << " " << width;
        }
    }
}

// The text is laid out once for the width the card ends with: a scroll bar
// seen while the card is filled must not leave the text taller than it needs,
// nor the card blank below it.
void ExpectEveryTextFitsItsFinalWidth(TformFigureStats& card) {
    TLabel& probe = *TComponent::Create<TLabel>(&card);
    probe.SetParent(&card);
    probe.Hide();
    probe.Font().Assign(card.PlaytipLabel().Font());
    probe.SetWordWrap(true);
    RefPtr<IFigList> master = Game->GetMasterList();
    for (bool wide : {false, true}) {
        card.SetWideLayout(wide);
        for (int32_t i = 0; i < master->Count(); ++i) {
            RefPtr<IFigure> figure = master->FigureAt(i);
            card.ShowFigure(figure, true);
            const std::string number = figure->GetNumber() + (wide ? " wide" : "");
            const TLabel& text = card.PlaytipLabel();
            probe.SetWidth(text.Width());
            probe.SetCaption(text.Caption());
            probe.AdjustBounds();
            EXPECT_EQ(text.Height(), probe.Height()) << number;
            EXPECT_FALSE(card.VertScrollBarVisible()) << number;
            if (wide)
                continue;
            EXPECT_EQ(text.Width(), card.ClientWidth() - 26) << number;
            EXPECT_EQ(card.ClientHeight(), text.Bottom() + 20) << number;
        }
    }
}

TEST_F(AllFiguresTest, EveryTextFitsItsFinalWidth) {
    ExpectEveryTextFitsItsFinalWidth(Card());
}

// The same on a card dressed and shown as the saver shows it: its drawn frame
// comes after the first figure was filled, so the first text was laid out for
// another width.
TEST_F(AllFiguresTest, EveryTextFitsItsFinalWidthOnTheSaversCard) {
    TformFigureStats& card = Card();
    card.SetScaled(false);
    card.SetFormStyle(fsStayOnTop);
    card.SetBorderIcons(0);
    card.SetBorderWidth(0);
    card.SetBorderStyle(bsDialog);
    card.SetDrawnFrame(true);
    card.Show();
    ExpectEveryTextFitsItsFinalWidth(card);
}

} // namespace

// Fontconfig keeps allocations that Qt cannot give back; the sanitizer build
// ignores them (see tests/lsan.supp).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
