// The stat card: ShowFigure step by step, the extra value, the text label,
// the wide arrangement, the deferred refresh, facings and the mouse handlers.
#include "CardFixture.h"

#include "card/DrawManagerDef.h"
#include "card/PictureCache.h"
#include "card/RichHint.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace diradev;
using namespace diradev::test;

namespace {

// Layout and facing changes leave a request behind that is carried out on an idle turn, so the
// tests have to play that turn by hand.
class StatCardTest : public CardTest {
  protected:
    // The reference form of the cast throws std::bad_cast when the card has a draw manager of
    // another type, so the test fails there instead of reading through a wrong pointer.
    TFigureDrawManager& Manager() {
        return dynamic_cast<TFigureDrawManager&>(*Card().DrawManager());
    }
    // Compares the top left corner only; a wrong size would go unnoticed.
    static QPoint At(const TControl* c) { return {c->Left(), c->Top()}; }
    // Lets the deferred refresh see its request as old enough.
    void RunDeferred() {
        // sleep_for waits at least the time given, and the extra 10 ms keep the request clear of
        // the exact limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(DeferredShowDelay + 10));
        // Has to start as true: the idle handler clears it while a request is still too young, so
        // true afterwards means that nothing is left waiting.
        bool done = true;
        Card().aeMainIdle(done);
        EXPECT_TRUE(done);
    }
};

TEST_F(StatCardTest, CreationShowsTheFirstFigure) {
    TformFigureStats& card = Card();
    // An ASSERT, as the next line dereferences the figure.
    ASSERT_TRUE(card.CurrentFigure());
    EXPECT_EQ(card.CurrentFigure()->GetNumber(), Game->GetMasterList()->FigureAt(0)->GetNumber());
    EXPECT_EQ(card.Width(), 508);
    EXPECT_FALSE(card.WideLayout());
}

TEST_F(StatCardTest, ShowFigureFillsTheHeader) {
    TformFigureStats& card = CardWith("T001");
    EXPECT_EQ(card.Caption(), "Green Test Rifles (T001)");
    EXPECT_EQ(card.lblNumber->Caption(), "001");
    EXPECT_EQ(card.lblPoints->Caption(), "10 Pts");
    EXPECT_EQ(card.lblRange->Caption(), "0/6\"");
    // The right edge is the fixed one, so the left edge moves with the width of the text.
    EXPECT_EQ(card.lblRange->Right(), 316);
    EXPECT_TRUE(card.ArcImage->Visible());
    // Pictures are told apart by comparing with a second load of the same resource, so two loads
    // of one name must give images that compare equal.
    EXPECT_EQ(card.ArcImage->Picture().Image(), LoadBitmapResource("180base_bmp").Image);
    EXPECT_EQ(card.ImgStars->Picture().Image(), LoadBitmapResource("Chev1_bmp").Image);
    EXPECT_EQ(card.ImgFaction->Picture().Image(), LoadBitmapResource("Ashen_Throne_bmp").Image);
    EXPECT_EQ(card.ImgExpansion->Hint(), "_Exp^0");
    EXPECT_FALSE(card.MiscInfoImage->Visible());
    EXPECT_FALSE(card.sbfront->Visible());
    // Ballistic and Jump Jets fill the first two slots, in ordinal order.
    EXPECT_EQ(card.AbilitySlot(0).Caption->Caption(), "Ballistic");
    // The tag is the ability's ordinal plus one, so even ordinal 0 gives a tag other than 0.
    EXPECT_EQ(card.AbilitySlot(0).Icon->Tag(), saBallistic + 1);
    EXPECT_EQ(card.AbilitySlot(1).Caption->Caption(), "Jump Jets");
    EXPECT_TRUE(card.AbilitySlot(1).Icon->Visible());
    EXPECT_FALSE(card.AbilitySlot(2).Icon->Visible());
    EXPECT_EQ(card.lblPlayTips->Hint(), "Play Tip: Keep them in cover.");
}

TEST_F(StatCardTest, RepeatedShowNeedsForce) {
    TformFigureStats& card = CardWith("T001");
    // A marker: filling the card rewrites the caption, so "changed" survives only if the show was
    // skipped.
    card.SetCaption("changed");
    card.ShowFigure(Figure("T001"), false);
    EXPECT_EQ(card.Caption(), "changed");
    card.ShowFigure(Figure("T001"), true);
    EXPECT_EQ(card.Caption(), "Green Test Rifles (T001)");
    // Null is ignored even when forced, and the figure shown before stays current.
    card.ShowFigure(nullptr, true);
    EXPECT_EQ(card.CurrentFigure()->GetNumber(), "T001");
}

TEST_F(StatCardTest, HiddenCardShowsOnlyWhenForced) {
    TformFigureStats& card = CardWith("T001");
    ASSERT_FALSE(card.Visible());
    // T003 is not the current figure, so it is the hidden state alone that makes the card ignore
    // this call.
    card.ShowFigure(Figure("T003"), false);
    EXPECT_EQ(card.CurrentFigure()->GetNumber(), "T001");
    card.Show();
    // The same unforced call now goes through, as the card is visible and the figure is a new one.
    card.ShowFigure(Figure("T003"), false);
    EXPECT_EQ(card.CurrentFigure()->GetNumber(), "T003");
}

TEST_F(StatCardTest, MechShowsBothRangesVentsAndNoSlots) {
    TformFigureStats& card = CardWith("T002");
    EXPECT_EQ(card.lblRange->Caption(), "Primary 0/8\"\r\nSecondary 0/6\"");
    // Right-aligned at 316, unless that would put its lines under the arc
    // badge: then they start where the badge ends.
    EXPECT_EQ(card.lblRange->Left(),
              std::max(316 - card.lblRange->Width(), card.ArcImage->Right()));
    // The vent rating uses the same picture and label that show artillery range and transport
    // capacity for other figures.
    EXPECT_TRUE(card.MiscInfoImage->Visible());
    EXPECT_EQ(card.MiscInfoLabel->Caption(), "2");
    EXPECT_EQ(card.MiscInfoImage->Hint(), "Vent Rating: 2");
    EXPECT_EQ(card.MiscInfoLabel->Hint(), "Vent Rating: 2");
    for (int i = 0; i < AbilitySlotCount; ++i) {
        EXPECT_FALSE(card.AbilitySlot(i).Icon->Visible());
        EXPECT_FALSE(card.AbilitySlot(i).Caption->Visible());
    }
    // A lower bound, not a fixed place: the text may start further down, as the next check demands
    // when the dial's last block reaches below 464.
    EXPECT_GE(card.PlaytipLabel().Top(), 464);
    // Below the overheat block too.
    EXPECT_GE(card.PlaytipLabel().Top(), Manager().Row(3).Cell(6).Box().Bottom());
}

// Each page leaves exactly the slots and pictures of its own figure showing,
// whatever the page before showed.
TEST_F(StatCardTest, SlotsAndArcFollowEachFigureInTurn) {
    // One card is kept for the whole run, so a slot or badge left over from the page before would
    // show up.
    TformFigureStats& card = Card();
    struct TPage {
        const char* number;
        // Slots fill from 0 without gaps, so a count is enough: with 2, slots 0 and 1 show and
        // those from 2 on are hidden.
        int filled;
        bool arc;
    };
    // T001: two abilities and an arc; T005: neither; T002: a Mech, no slots.
    const TPage pages[] = {{"T001", 2, true},  {"T005", 0, false}, {"T001", 2, true},
                           {"T002", 0, true},  {"T001", 2, true},  {"T001", 2, true},
                           {"T006", 0, false}, {"T004", 0, true}};
    for (const TPage& p : pages) {
        // Force is needed because T001 comes twice in a row, and an unforced repeat would be
        // skipped.
        card.ShowFigure(Figure(p.number), true);
        for (int i = 0; i < AbilitySlotCount; ++i) {
            EXPECT_EQ(card.AbilitySlot(i).Icon->Visible(), i < p.filled) << p.number << " " << i;
            EXPECT_EQ(card.AbilitySlot(i).Caption->Visible(), i < p.filled) << p.number << " " << i;
        }
        EXPECT_EQ(card.ArcImage->Visible(), p.arc) << p.number;
    }
}

TEST_F(StatCardTest, ExtraValueFirstMatchWins) {
    TformFigureStats& card = CardWith("T003");
    EXPECT_EQ(card.MiscInfoLabel->Caption(), "20");
    EXPECT_EQ(card.MiscInfoImage->Hint(), "Artillery Range: 20");
    EXPECT_EQ(card.MiscInfoImage->Picture().Image(), LoadBitmapResource("artillery").Image);
    // Still the same picture and label, so both caption and hint must be replaced, not just shown
    // again.
    card.ShowFigure(Figure("T004"), true);
    EXPECT_EQ(card.MiscInfoLabel->Caption(), "3");
    EXPECT_EQ(card.MiscInfoLabel->Hint(), "Transport Capacity: 3");
    EXPECT_TRUE(card.MiscInfoImage->Visible());
    // Going back to a figure without an extra value must hide the picture and the label alike.
    card.ShowFigure(Figure("T001"), true);
    EXPECT_FALSE(card.MiscInfoImage->Visible());
    EXPECT_FALSE(card.MiscInfoLabel->Visible());
}

TEST_F(StatCardTest, EmptyPointsShowNoPts) {
    TformFigureStats& card = CardWith("T004");
    // The " Pts" ending goes only with points that exist: "10" gives "10 Pts", an empty text stays
    // empty.
    EXPECT_EQ(card.lblPoints->Caption(), "");
}

TEST_F(StatCardTest, TheWholeTextShows) {
    for (const char* number : {"T001", "T002", "T003", "T004"}) {
        TformFigureStats& card = CardWith(number);
        const TLabel& text = card.PlaytipLabel();
        EXPECT_TRUE(text.Visible()) << number;
        // A label that was never sized would meet the bound below without effort, so its height is
        // checked first.
        EXPECT_GT(text.Height(), 20) << number;
        // At least 20 pixels stay free under the text, so the card's height has to follow the
        // text's length.
        EXPECT_LE(text.Bottom() + 20, card.ClientHeight()) << number;
        EXPECT_FALSE(card.VertScrollBarVisible()) << number;
        EXPECT_FALSE(card.HorzScrollBarVisible()) << number;
    }
}

TEST_F(StatCardTest, SetWideLayoutFalseOnANewCardDoesNothing) {
    TformFigureStats& card = CardWith("T001");
    // 3 is not the designed left edge, which is 8, so a call that laid out the card anew would
    // move the picture and be noticed.
    card.MiscInfoImage->SetLeft(3);
    card.SetWideLayout(false);
    EXPECT_EQ(card.MiscInfoImage->Left(), 3);
    EXPECT_FALSE(card.WideLayout());
}

TEST_F(StatCardTest, WideRoundTripRestoresTheDesignedPlaces) {
    // T003 has an extra value, so its picture and label take part in the move.
    TformFigureStats& card = CardWith("T003");
    card.SetWideLayout(true);
    EXPECT_TRUE(card.WideLayout());
    // No idle turn is played before these checks: the controls must move within SetWideLayout
    // itself, and only the refill may wait.
    EXPECT_EQ(At(card.ImgFigure), QPoint(8, 8));
    EXPECT_EQ(At(card.ImgFaction), QPoint(164, 8));
    EXPECT_EQ(At(card.ImgStars), QPoint(229, 32));
    EXPECT_EQ(At(card.lblNumber), QPoint(254, 11));
    EXPECT_EQ(At(card.MiscInfoImage), QPoint(173, 90));
    EXPECT_FALSE(card.PlaytipLabel().Visible());
    // The draw manager keeps a wide flag of its own, which must change together with the card's,
    // in both directions.
    EXPECT_TRUE(Manager().Wide());
    card.SetWideLayout(false);
    EXPECT_EQ(At(card.ImgFigure), QPoint(24, 72));
    // The designed places, each moved off the control it would cover.
    EXPECT_EQ(At(card.ImgFaction), QPoint(7, 7));
    EXPECT_EQ(At(card.ImgExpansion), QPoint(72, 7));
    EXPECT_EQ(At(card.ImgArrow), QPoint(152, 7));
    EXPECT_EQ(At(card.ImgStars), QPoint(72, 32));
    EXPECT_EQ(At(card.lblNumber), QPoint(97, 11));
    EXPECT_EQ(At(card.lblPoints), QPoint(80, 51));
    // The same corner as ImgArrow; the two share one place in the designed layout.
    EXPECT_EQ(At(card.ArcImage), QPoint(152, 7));
    EXPECT_EQ(At(card.MiscInfoImage), QPoint(8, 278));
    EXPECT_EQ(At(card.MiscInfoLabel), QPoint(33, 279));
    EXPECT_TRUE(card.PlaytipLabel().Visible());
    EXPECT_FALSE(Manager().Wide());
}

TEST_F(StatCardTest, WideLayoutIsRefilledAfterTheDelay) {
    TformFigureStats& card = CardWith("T001");
    card.SetWideLayout(true);
    card.SetCaption("stale");
    bool done = true;
    // Called straight after the request, so less than DeferredShowDelay should have passed and the
    // handler asks for another turn by clearing done.
    card.aeMainIdle(done);
    EXPECT_FALSE(done) << "within the delay the idle turn is not done";
    EXPECT_EQ(card.Caption(), "stale");
    RunDeferred();
    EXPECT_EQ(card.Caption(), "Green Test Rifles (T001)");
    // In the wide arrangement the hover labels stand for the text.
    EXPECT_TRUE(card.lblPlayTips->Visible());
    EXPECT_TRUE(card.lblHover->Visible());
    EXPECT_FALSE(card.lblInTheWorld->Visible());
}

// The wide card holds its dial, and no more: a shorter dial after a longer
// one narrows it again.
TEST_F(StatCardTest, WideCardNarrowsAgainForAShorterDial) {
    TformFigureStats& card = CardWith("T002");
    card.SetWideLayout(true);
    // A forced show fills the card at once, so the width can be read without playing the idle
    // turn.
    card.ShowFigure(Figure("T002"), true);
    // Measured, not written down, so that the last step can check that the card returns to exactly
    // this width and does not creep.
    const int wide = card.Width();
    EXPECT_GT(wide, 508);
    card.ShowFigure(Figure("T004"), true);
    EXPECT_EQ(card.Width(), 508);
    card.ShowFigure(Figure("T002"), true);
    EXPECT_EQ(card.Width(), wide);
}

TEST_F(StatCardTest, ADirectShowSupersedesAPendingRequest) {
    TformFigureStats& card = CardWith("T001");
    card.SetWideLayout(true);
    // The pending request dates from when T001 was current. If this show did not replace it, the
    // idle turn would bring T001 back.
    card.ShowFigure(Figure("T003"), true);
    RunDeferred();
    EXPECT_EQ(card.CurrentFigure()->GetNumber(), "T003");
}

TEST_F(StatCardTest, FacingButtonsShowTheFacingFigure) {
    TformFigureStats& card = CardWith("V010");
    EXPECT_TRUE(card.sbfront->Visible());
    EXPECT_TRUE(card.sbfront->Down());
    EXPECT_EQ(card.ShownFigure()->GetNumber(), "V010");
    // The click changes Facing() at once, while the contents follow with the deferred refresh.
    card.sbLeft->Click();
    EXPECT_EQ(card.Facing(), 1);
    RunDeferred();
    EXPECT_EQ(card.CurrentFigure()->GetNumber(), "V010");
    // Two figures are kept apart here: CurrentFigure stays the one asked for, V010, and
    // ShownFigure is the facing whose values are on the card.
    EXPECT_EQ(card.ShownFigure()->GetNumber(), "V011");
    EXPECT_EQ(card.Caption(), "Unique Test Fort Left (V011)");
    // The number on the card stays the one asked for.
    EXPECT_EQ(card.lblNumber->Caption(), "010");
    // A missing facing leaves the card as it was, captioned neutrally.
    card.sbBack->Click();
    RunDeferred();
    EXPECT_EQ(card.Caption(), "Figure Statistics");
    EXPECT_EQ(card.lblPoints->Caption(), "");
}

TEST_F(StatCardTest, MouseOverCellsFeedsTheHintStore) {
    TformFigureStats& card = CardWith("T001");
    TFigureDrawManager& m = Manager();
    // The handler learns what is under the mouse from the control passed in, so a cell's box is
    // enough and no real mouse position is needed.
    auto over = [&](TControl& c) { card.FigureMouseMove(c, 0, 1, 1); };

    // Filled beforehand, so that an empty title afterwards proves the store was cleared and not
    // just never written.
    SetRichHint("x", "y", nullptr, 0, 0);
    over(m.Row(0).Cell(2).Box()); // a value without ability
    EXPECT_EQ(RichHint().Title, "");
    SetRichHint("x", "y", nullptr, 0, 0);
    over(m.Row(-1).Cell(2).Box()); // a header cell
    EXPECT_EQ(RichHint().Title, "");

    over(m.Row(4).Cell(2).Box()); // the end mark
    EXPECT_EQ(RichHint().Title, "Death");
    // Only the shape of the text is checked: an opening quote, and further on a closing quote, a
    // blank line and a dash. The words between are left open.
    EXPECT_EQ(RichHint().Text.front(), '"');
    EXPECT_NE(RichHint().Text.find("\"\r\r     -"), std::string::npos);
    // Must stop here on null, as the next line reads through the pointer.
    ASSERT_NE(RichHint().Picture, nullptr);
    EXPECT_EQ(RichHint().Picture->Picture().Image(), LoadBitmapResource("skull_bmp").Image);
    EXPECT_EQ(RichHint().Background, clWhite);

    over(m.Row(1).Cell(1).Box()); // Jump Jets
    EXPECT_EQ(card.LastAbility(), saJumpJets);
    EXPECT_EQ(RichHint().Title, "  Jump Jets");
    EXPECT_EQ(RichHint().Accent, 0xFF0000u);
    EXPECT_EQ(RichHint().Background, 0xF0CAA6u);

    // A hidden control says nothing.
    SetRichHint("kept", "", nullptr, 0, 0);
    // Unlike a visible cell without ability, which clears the store, a hidden one leaves the
    // former hint standing.
    over(m.Row(9).Cell(1).Box());
    EXPECT_EQ(RichHint().Title, "kept");
    // The slot icons go through the same handler as the dial cells and must give the same kind of
    // title.
    over(*card.AbilitySlot(0).Icon);
    EXPECT_EQ(RichHint().Title, "  Ballistic");
}

TEST_F(StatCardTest, FactionAndFigureHints) {
    TformFigureStats& card = CardWith("T001");
    card.ImgFactionMouseMove();
    // The faction's name as comma text: quoted, as it holds a blank.
    EXPECT_EQ(RichHint().Title, "  \"Ashen Throne\"");
    EXPECT_EQ(RichHint().Text, std::string(FactionTexts[0]));
    card.ImgFigureMouseMove();
    EXPECT_EQ(RichHint().Title, "Test Rifles");
    EXPECT_EQ(card.ImgFigure->Hint(), "_fig^");
    // Lines in the hint text are parted by a bare carriage return, without a line feed.
    EXPECT_NE(RichHint().Text.find("\rPrimary Range Max: 6"), std::string::npos) << RichHint().Text;
    EXPECT_EQ(RichHint().Text.find("Points:"), std::string::npos);
}

TEST(AbilityHintBackground, ByAccent) {
    const std::pair<TColor, TColor> table[] = {
        {0x000000, 0x808080}, {0x0000FF, 0xB0B0FF}, {0x0066FF, 0x9FD6FD}, {0x008000, 0xC0DCC0},
        {0x1F758D, 0xABD6D6}, {0x800000, 0xFFB3B3}, {0x800080, 0xFFC4FF}, {0x808080, 0xD7D7D7},
        {0xFF0000, 0xF0CAA6}, {0x123456, 0xC6FFFF}};
    // A failing accent is printed in hex, so that it can be found in the table as written.
    for (auto [accent, background] : table)
        EXPECT_EQ(AbilityHintBackground(accent), background) << std::hex << accent;
}

} // namespace
