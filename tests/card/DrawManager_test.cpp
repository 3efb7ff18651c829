// Stat rows and the draw managers: creation, both arrangements, filling the
// grid from a figure's dial, the text label.
#include "CardFixture.h"

#include "card/DrawManagerDef.h"
#include "card/DrawManagerDef_BR.h"
#include "card/PictureCache.h"
#include "card/StatsInfo.h"
#include "game/DrawManagerFactory.h"

#include <set>
#include <tuple>

using namespace diradev;
using namespace diradev::test;

namespace {

class DrawManagerTest : public CardTest {
  protected:
    TFigureDrawManager& Manager() {
        auto* m = dynamic_cast<TFigureDrawManager*>(Card().DrawManager().get());
        EXPECT_NE(m, nullptr);
        return *m;
    }
    static QRect BoxRect(TStatsInfo& cell) {
        return QRect(cell.Box().Left(), cell.Box().Top(), cell.Box().Width(), cell.Box().Height());
    }
};

TEST_F(DrawManagerTest, TheGameMakesTheGameClass) {
    EXPECT_NE(dynamic_cast<TFigureDrawManager_BR*>(Card().DrawManager().get()), nullptr);
    EXPECT_FALSE(Manager().Wide());
}

TEST_F(DrawManagerTest, OwnerMustBeAStatCard) {
    TForm* other = TComponent::Create<TForm>(nullptr);
    EXPECT_THROW(MakeFigureDrawManager(other, 240, {}, 5, 24, 0), Exception);
    other->Free();
}

TEST_F(DrawManagerTest, FourClicksShowRowsUpToTheEndMarks) {
    CardWith("T001");
    for (int r = TFigureDrawManager::FirstRow; r <= TFigureDrawManager::LastRow; ++r)
        EXPECT_EQ(Manager().Row(r).ClickLabel().Visible(), r <= 4) << r;
    EXPECT_EQ(Manager().Row(-1).ClickLabel().Caption(), " ");
    EXPECT_EQ(Manager().Row(3).ClickLabel().Caption(), "3");
    // The end-mark row: the skull on the rows that have one, and its tag.
    TStatsInfo& death = Manager().Row(4).Cell(1);
    EXPECT_TRUE(death.Box().Visible());
    EXPECT_EQ(death.Box().Tag(), StatEndOfDial);
    EXPECT_EQ(death.Box().Hint(), "_sat^Death");
    EXPECT_FALSE(Manager().Row(4).Cell(0).Box().Visible());
    // A value with an ability carries its ordinal + 1 and its caption.
    TStatsInfo& jump = Manager().Row(1).Cell(1);
    EXPECT_EQ(jump.Box().Tag(), saJumpJets + 1);
    EXPECT_EQ(jump.Box().Hint(), "_sat^Jump Jets");
    // A plain value: no ability, the bare hint.
    EXPECT_EQ(Manager().Row(0).Cell(2).Box().Tag(), StatNoValue);
    EXPECT_EQ(Manager().Row(0).Cell(2).Box().Hint(), "_sat^");
}

TEST_F(DrawManagerTest, RowsWithoutAStatStayEmpty) {
    CardWith("T001");
    for (int r = -1; r <= 4; ++r)
        for (int j = 5; j < StatCount; ++j) {
            EXPECT_FALSE(Manager().Row(r).Cell(j).Box().Visible()) << r << "," << j;
            EXPECT_EQ(Manager().Row(r).Cell(j).Box().Tag(), StatEmptyCell);
        }
}

TEST_F(DrawManagerTest, CardArrangementPositions) {
    CardWith("T002");
    TFigureDrawManager& m = Manager();
    EXPECT_EQ(BoxRect(m.Row(0).Cell(0)), QRect(200, 75, 28, 28));
    EXPECT_EQ(BoxRect(m.Row(2).Cell(5)), QRect(345, 133, 28, 28));
    EXPECT_EQ(BoxRect(m.Row(-1).Cell(2)).topLeft(), QPoint(258, 46));
    EXPECT_EQ(BoxRect(m.Row(0).Cell(6)).topLeft(), QPoint(99, 307));
    EXPECT_EQ(BoxRect(m.Row(1).Cell(7)).topLeft(), QPoint(128, 336));
    EXPECT_EQ(BoxRect(m.Row(-1).Cell(8)).topLeft(), QPoint(157, 278));
    EXPECT_EQ(m.Row(3).ClickLabel().Left(), 200);
    EXPECT_EQ(m.Row(3).ClickLabel().Top(), 79 + 87);
    EXPECT_EQ(m.Row(3).ClickLabel().Alignment(), taRightJustify);
    EXPECT_FALSE(m.Row(3).NoteLabel().Visible());
}

TEST_F(DrawManagerTest, WideArrangementAndItsRoundTrip) {
    CardWith("T002");
    TFigureDrawManager& m = Manager();
    const QRect before = BoxRect(m.Row(2).Cell(4));
    m.ArrangeDial(true);
    EXPECT_TRUE(m.Wide());
    EXPECT_EQ(BoxRect(m.Row(2).Cell(4)).topLeft(), QPoint(375 + 58, 25 + 116));
    // The overheat lines run leftwards as designed, in a block of their own
    // below the hover labels (speed, primary, secondary), off the badges and
    // the picture; the repair line sits above the click numbers.
    EXPECT_EQ(BoxRect(m.Row(1).Cell(8)).topLeft(), QPoint(288 - 29, 232));
    EXPECT_EQ(BoxRect(m.Row(1).Cell(6)).topLeft(), QPoint(259, 261));
    EXPECT_EQ(BoxRect(m.Row(1).Cell(7)).topLeft(), QPoint(259, 290));
    EXPECT_EQ(BoxRect(m.Row(1).Cell(0)).topLeft(), QPoint(375 + 29, 1));
    EXPECT_LE(BoxRect(m.Row(1).Cell(0)).bottom() + 1, m.Row(1).ClickLabel().Top());
    // The header row sits 2 pixels lower.
    EXPECT_EQ(BoxRect(m.Row(-1).Cell(3)).topLeft(), QPoint(346, 25 + 87 + 2));
    EXPECT_EQ(m.Row(2).ClickLabel().Left(), 375 + 58);
    EXPECT_EQ(m.Row(2).ClickLabel().Top(), 29);
    EXPECT_EQ(m.Row(2).ClickLabel().Alignment(), taCenter);
    // Already in force: nothing moves, even a cell moved by hand.
    m.Row(2).Cell(4).Box().SetLeft(1);
    m.ArrangeDial(true);
    EXPECT_EQ(m.Row(2).Cell(4).Box().Left(), 1);
    m.ArrangeDial(false);
    EXPECT_EQ(BoxRect(m.Row(2).Cell(4)), before);
}

TEST_F(DrawManagerTest, DrawDialFalseHidesEverything) {
    CardWith("T002");
    EXPECT_EQ(Manager().DrawDial(false, nullptr), 0);
    for (int r = -1; r <= 30; ++r) {
        EXPECT_FALSE(Manager().Row(r).ClickLabel().Visible());
        for (int j = 0; j < StatCount; ++j)
            EXPECT_FALSE(Manager().Row(r).Cell(j).Box().Visible());
    }
}

TEST_F(DrawManagerTest, BottomIsTheAttackCellAfterTheLastClick) {
    CardWith("T001");
    // Row 4, cell 2: top 75 + 4 * 29, 28 high.
    EXPECT_EQ(Manager().DrawDial(true, Figure("T001")), 75 + 116 + 28);
}

TEST_F(DrawManagerTest, ShowRowOnAShownRowChangesNothing) {
    CardWith("T001");
    TStatsInfoArray& row = Manager().Row(0);
    row.Cell(3).ClearCell();
    row.ShowRow();
    EXPECT_FALSE(row.Cell(3).Box().Visible());
}

TEST_F(DrawManagerTest, CellWithAMissingBitmapShowsTheFallback) {
    CardWith("T001");
    TStatsInfo& cell = Manager().Row(0).Cell(2);
    cell.SetCell("no_such_bmp", "", 0, StatNoValue, "7");
    EXPECT_TRUE(cell.Box().Visible());
    EXPECT_EQ(cell.Box().Hint(), "_sat^");
    EXPECT_EQ(cell.Picture().Width(), 28);
    // A text far wider than the cell is drawn clipped, never an error.
    cell.SetCell("blank_bmp", "", 0, StatNoValue, "123456789012");
    EXPECT_TRUE(cell.Box().Visible());
    cell.SetCell("", "x", 0, 5, "1");
    EXPECT_FALSE(cell.Box().Visible());
    EXPECT_EQ(cell.Box().Tag(), StatEmptyCell);
    EXPECT_EQ(cell.Box().Hint(), "");
}

// A cell keeps its drawing while value, colour and background stay; any of
// them changing draws it anew, as a fresh cell would.
TEST_F(DrawManagerTest, ACellIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    CardWith("T001");
    TStatsInfo& cell = Manager().Row(0).Cell(2);
    TStatsInfo& fresh = Manager().Row(30).Cell(2);
    struct TValue {
        const char* bitmap;
        TColor colour;
        const char* text;
    };
    const TValue values[] = {{"blank_bmp", clBlack, "7"},  {"blank_bmp", clBlack, "17"},
                             {"blank_bmp", clWhite, "17"}, {"blue_bmp", clWhite, "17"},
                             {"blue_bmp", clWhite, "17"},  {"blank_bmp", clBlack, "7"}};
    for (const TValue& v : values) {
        cell.SetCell(v.bitmap, "x", v.colour, 1, v.text);
        fresh.ClearCell();
        TStatsInfo made(Card(), {}, 0, 24, 0);
        made.SetCell(v.bitmap, "x", v.colour, 1, v.text);
        EXPECT_EQ(cell.Picture().Image(), made.Picture().Image()) << v.bitmap << " " << v.text;
        EXPECT_TRUE(cell.Box().Visible());
    }
    // Emptied and set again to what it held: the same drawing shows.
    const QImage before = cell.Picture().Image();
    cell.SetCell("", "", 0, 0, "");
    EXPECT_FALSE(cell.Box().Visible());
    cell.SetCell("blank_bmp", "x", clBlack, 1, "7");
    EXPECT_TRUE(cell.Box().Visible());
    EXPECT_EQ(cell.Picture().Image(), before);
}

// A cell lays its value's glyphs, made once, over its mark: for every value
// on every mark of the figure data, in its colour, that gives the pixels of
// the value drawn onto the mark itself.
class CellValuesTest : public CardTest {
  protected:
    const char* Data() const override { return nullptr; }
};

TEST_F(CellValuesTest, EveryValueOnEveryMarkLooksAsDrawnOntoIt) {
    std::set<std::tuple<std::string, TColor, std::string>> cells;
    RefPtr<IFigList> master = Game->GetMasterList();
    for (int32_t i = 0; i < master->Count(); ++i) {
        RefPtr<IFigure> f = master->FigureAt(i);
        for (int row = -1; row <= f->GetClickCount() + 1; ++row)
            for (int stat = 0; stat < StatCount; ++stat) {
                const TDialCell c = f->GetDialCell(static_cast<uint8_t>(stat), row);
                if (!c.Bitmap.empty())
                    cells.insert({c.Bitmap, c.FontColour.Value, c.ValueText});
            }
    }
    ASSERT_GT(cells.size(), 50u);
    Card();
    TStatsInfo cell(Card(), {}, 0, 24, 0);
    for (const auto& [bitmap, colour, text] : cells) {
        cell.SetCell(bitmap, "", colour, 1, text);
        TBitmap drawn(LoadBitmapResource(bitmap).Image);
        TCanvas& canvas = drawn.Canvas();
        canvas.Font.SetSize(12);
        canvas.Font.Style = fsBold;
        canvas.Brush.Style = bsClear;
        canvas.Font.Color = colour;
        canvas.TextOut((drawn.Width() - canvas.TextWidth(text)) / 2, 4, text);
        EXPECT_EQ(cell.Picture().Image().convertToFormat(QImage::Format_RGB32),
                  drawn.Image().convertToFormat(QImage::Format_RGB32))
            << bitmap << " " << colour << " " << text;
    }
}

TEST_F(DrawManagerTest, FillTextsJoinsTipsFlavourAndFactions) {
    CardWith("T001");
    const std::string text = Card().PlaytipLabel().Caption();
    EXPECT_EQ(text.rfind("Play Tips:\r\nKeep them in cover.\r\n\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(std::string(FactionTexts[0])), std::string::npos);
    // One blank line between the parts, never more: the tips go straight on
    // to the faction text when there is no flavour text.
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("cover.\r\n\r\n" + std::string(FactionTexts[0]).substr(0, 10)),
              std::string::npos)
        << text;
    EXPECT_EQ(Card().PlaytipLabel().Width(), Card().ClientWidth() - 26);
    // Nothing to say: no text, not a pair of bare line breaks.
    Card().DrawManager()->FillTexts(nullptr, nullptr);
    EXPECT_EQ(Card().PlaytipLabel().Caption(), "");
}

} // namespace

// Where the figure uses the repair column, the click numbers stand left of
// it (and the overheat block beside them); the next figure without it has
// them back in place. Ability slots never lie on a long dial.
const char* const RepairFigures = R"(<brontar ver="1">
  <fig num="R001" name="Test Rig" rank="Green" faction="Mercenary" points="40" mount="Tracked"
       fixedabilities="ballistic" exfixedabilities="saexprimaryballistic" primarytargets="1"
       primaryrangemin="0" primaryrangemax="4">
    <stats speed="9" attack="8" defense="16" primarydamage="1" saexrepair="True" saexsalvage="True"/>
    <stats speed="9" attack="8" defense="16" primarydamage="1" repair="0" repairclick="True"/>
    <stats speed="8" attack="8" defense="16" primarydamage="1"/>
    <stats speed="8" attack="8" defense="16" primarydamage="1"/>
    <stats speed="8" attack="8" defense="16" primarydamage="1"/>
    <stats speed="7" attack="7" defense="15" primarydamage="1"/>
    <stats speed="7" attack="7" defense="15" primarydamage="1"/>
    <stats speed="7" attack="7" defense="15" primarydamage="1"/>
    <stats speed="6" attack="7" defense="15" primarydamage="1"/>
    <stats speed="6" attack="6" defense="14" primarydamage="1"/>
  </fig>
  <fig num="R002" name="Test Plain" rank="Green" faction="Mercenary" points="10" mount="Foot">
    <stats speed="7" attack="9" defense="15" primarydamage="2"/>
  </fig>
</brontar>
)";

class RepairColumnTest : public DrawManagerTest {
  protected:
    const char* Data() const override { return RepairFigures; }
};

TEST_F(RepairColumnTest, ClickNumbersStandLeftOfTheRepairColumn) {
    TformFigureStats& card = CardWith("R001");
    TFigureDrawManager& m = Manager();
    ASSERT_TRUE(m.Row(1).Cell(0).Box().Visible());
    for (int r = -1; r <= 10; ++r) {
        const TLabel& click = m.Row(r).ClickLabel();
        EXPECT_EQ(click.Right(), m.Row(r).Cell(0).Box().Left()) << r;
        EXPECT_GE(click.Left(), card.ImgFigure->Right()) << r;
    }
    // The slots pass over the places beside the dial.
    int filled = 0;
    for (int s = 0; s < AbilitySlotCount; ++s) {
        const auto& slot = card.AbilitySlot(s);
        if (!slot.Caption->Visible())
            continue;
        ++filled;
        for (int r = -1; r <= 10; ++r)
            EXPECT_TRUE(slot.Caption->Right() <= m.Row(r).ClickLabel().Left() ||
                        slot.Caption->Top() >= m.Row(r).ClickLabel().Bottom() ||
                        slot.Caption->Bottom() <= m.Row(r).ClickLabel().Top())
                << "slot " << s << " row " << r;
    }
    EXPECT_GE(filled, 2);

    CardWith("R002");
    EXPECT_EQ(m.Row(0).ClickLabel().Left(), 200);
    EXPECT_EQ(m.Row(0).ClickLabel().Width(), 25);
}
