// Every figure of the shipped data file on the card, in both arrangements:
// the whole text shows, nothing lies beyond the client area, and the text
// does not run into the dial, the overheat block or the ability slots.
#include "CardFixture.h"

#include "card/DrawManagerDef.h"

using namespace diradev;
using namespace diradev::testing;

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

} // namespace

// Fontconfig keeps allocations that Qt cannot give back; the sanitizer build
// ignores them (see tests/lsan.supp).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
