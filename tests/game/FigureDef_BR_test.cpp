// The game figure: the dial as the data file gives it, mech rules, captions,
// recalculation under every stat type and the painting of dial cells.
#include "FakeGame.h"

#include "core/Exception.h"
#include "core/ScopeExit.h"
#include "game/FigureListDef.h"
#include "tests/support/FigureQuestions.h"

#include <clocale>
#include <sstream>

using namespace diradev;
using namespace diradev::test;

namespace {

using GameFigure = FigureTest;

// A mech whose clicks 0..3 carry overheat values; click 4 has none.
std::string Mech(const std::string& extraFig = "", const std::string& click2 = "",
                 const std::string& click1 = "", const std::string& click0 = "") {
    // The parameters after extraFig run backwards: click 2, click 1, click 0. Each text is pasted
    // inside an opening tag, so it has to hold attributes, not child elements. Tests below count
    // on primaryoverheat running 0, -1, -2, -3 and on safeheat being 9; changing these values
    // moves their expected numbers.
    return R"(<fig num="F050" name="Warden" rank="Elite" faction="Ashen Throne" mount="Mech"
        release="Emberfall" vents="2" safeheat="9" primarytargets="2" secondarytargets="3"
        primaryrangemin="0" primaryrangemax="12" secondaryrangemin="2" secondaryrangemax="16"
        exfixedabilities="saexprimaryballistic,saexsecondaryenergy" )" +
           extraFig + R"(>
  <stats speed="10" attack="10" defense="17" primarydamage="4" secondarydamage="3"
      primaryoverheat="0" secondaryoverheat="0" speedoverheat="0" )" +
           click0 + R"(/>
  <stats speed="10" attack="10" defense="17" primarydamage="4" secondarydamage="3"
      primaryoverheat="-1" secondaryoverheat="-1" speedoverheat="0" )" +
           click1 + R"(/>
  <stats speed="9" attack="9" defense="16" primarydamage="3" secondarydamage="3"
      primaryoverheat="-2" secondaryoverheat="-1" speedoverheat="-1" )" +
           click2 + R"(/>
  <stats speed="8" attack="9" defense="16" primarydamage="3" secondarydamage="2"
      primaryoverheat="-3" secondaryoverheat="-2" speedoverheat="-1"/>
  <stats speed="7" attack="8" defense="15" primarydamage="2" secondarydamage="2"/>
</fig>)";
}

// Three clicks without secondary damage or overheat. Click 0 has no token, click 1 the plain jump
// jets and click 2 the single-shot ones, so tests can tell what comes from the first click and
// what from the whole dial. Column 3 is the end of this dial.
const char* const Foot3 = R"(<fig num="D020" name="Trooper" rank="Green" faction="Verdant Compact"
        mount="Foot" primarytargets="1" primaryrangemin="0" primaryrangemax="6"
        exfixedabilities="saexprimarymelee">
  <stats speed="8" attack="8" defense="14" primarydamage="2"/>
  <stats speed="8" attack="7" defense="14" primarydamage="2" saexjumpjets="True"/>
  <stats speed="7" attack="7" defense="13" primarydamage="1" saexjumpjetssingleshot="True"/>
</fig>)";

// Five elements count as clicks. The hits values 4, 0 and 9 do not sort them, tip and other are
// passed over, and Stats with a capital is not a click, so its 99 never shows up. The last click
// gives its speed as a child element, which reads like the attribute.
TEST_F(GameFigure, ClicksFollowDocumentOrderWhateverTheirHits) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001">
        <stats hits="4" speed="1"/><tip>t</tip><stats hits="0" speed="2"/>
        <Stats speed="99"/><stats hits="9" speed="3"/><other/><stats speed="4"/>
        <stats><speed>5</speed></stats></fig>)");
    // An assertion rather than an expectation, since the loop below asks for clicks 0 to 4 and
    // makes no sense with fewer.
    ASSERT_EQ(f->GetClickCount(), 5);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(f->GetStatValue(c, 1), c + 1);
}

// Each row shows another kind of input. Text and a number beyond 32 bits leave the row without a
// value, the empty defense attribute gives way to the child element with 12, and -2147483648 still
// fits, being the lowest 32-bit number.
TEST_F(GameFigure, DialValuesThatAreNotIntegersHaveNoValue) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001"><stats speed="x" attack="x" defense=""
        primarydamage="99999999999" repair="-2147483648"><defense>12</defense></stats></fig>)");
    EXPECT_EQ(f->GetStatValue(0, 1), StatNoValue);
    EXPECT_EQ(f->GetStatValue(0, 2), StatNoValue);
    EXPECT_EQ(f->GetStatValue(0, 3), 12);
    EXPECT_EQ(f->GetStatValue(0, 4), StatNoValue);
    EXPECT_EQ(f->GetStatValue(0, 0), INT32_MIN);
    // A row with neither a value nor a token gives an entirely empty cell. Its bitmap is the empty
    // name, not the blank_bmp that a plain cell with a value gets.
    TDialCell cell = f->GetDialCell(2, 0);
    EXPECT_EQ(cell.Bitmap, "");
    EXPECT_EQ(cell.ValueText, "");
    EXPECT_EQ(cell.AbilityName, "");
    EXPECT_EQ(cell.Ability, StatNoValue);
    EXPECT_EQ(cell.BackColour, colourWhite);
    EXPECT_FALSE(cell.Circle);
}

TEST_F(GameFigure, TokensMarkTheirClickAndRow) {
    RefPtr<IFigure> f = Read(Foot3);
    EXPECT_TRUE(BR(f).GetClickExhaustive(1).Contains(saexJumpJets));
    EXPECT_TRUE(f->GetClickAbilities(1).Contains(saJumpJets));
    EXPECT_FALSE(f->GetClickAbilities(0).Contains(saJumpJets));

    // The cell stores the ability ordinal plus one, so code that looks the ability up from a cell
    // has to subtract one. The mark does not replace the number: the 8 of click 1 is still in
    // ValueText.
    TDialCell jets = f->GetDialCell(1, 1);
    EXPECT_EQ(jets.Bitmap, "blue_bmp");
    EXPECT_EQ(jets.FontColour, colourWhite);
    EXPECT_EQ(jets.BackColour, TColour::FromHexRGB(0x0000FF));
    EXPECT_FALSE(jets.Circle);
    EXPECT_EQ(jets.AbilityName, "Jump Jets");
    EXPECT_EQ(jets.Ability, saJumpJets + 1);
    EXPECT_EQ(jets.ValueText, "8");

    TDialCell once = f->GetDialCell(1, 2);
    EXPECT_EQ(once.Bitmap, "bluecircle_bmp");
    EXPECT_TRUE(once.Circle);

    // Click 1 has a token, but it marks the speed row alone. The attack row of the same click
    // keeps the plain bitmap and shows its 7.
    TDialCell plain = f->GetDialCell(2, 1);
    EXPECT_EQ(plain.Bitmap, "blank_bmp");
    EXPECT_EQ(plain.Ability, StatNoValue);
    EXPECT_EQ(plain.ValueText, "7");
}

// The value of a token attribute is not read as a yes or no: "no" switches evade on, while an
// empty value leaves camouflage off. Attribute names are case-sensitive, so SAEXHEAVY is as
// unknown as saexnonsense, and both are skipped without an error.
TEST_F(GameFigure, AnyNonEmptyTokenValueCountsAndUnknownTokensAreIgnored) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001"><stats speed="3" saexevade="no"
        saexcamouflage="" saexnonsense="True" SAEXHEAVY="True"/></fig>)");
    EXPECT_EQ(f->GetClickAbilities(0), TSimpleStatAbilitiesSet{saEvade});
}

TEST_F(GameFigure, EveryTokenReadsAsItsMember) {
    // One click per token: the single-pass look-up must give the same sets as
    // asking for each token by name.
    std::ostringstream xml;
    xml << R"(<fig num="F001" mount="Mech">)";
    for (int j = 0; j < StatAbilitiesExhaustiveCount; ++j)
        xml << "<stats speed=\"1\" " << StatAbilitiesExhaustiveDetails[j].Token << "=\"True\"/>";
    xml << "</fig>";
    RefPtr<IFigure> f = Read(xml.str());
    ASSERT_EQ(f->GetClickCount(), StatAbilitiesExhaustiveCount);
    // Click j carries just token j, so its exhaustive set must have ordinal j as the single
    // member. A shift by one in the look-up, or a token that also sets its neighbour, fails at
    // that ordinal.
    for (int j = 0; j < StatAbilitiesExhaustiveCount; ++j) {
        TExhaustiveStatAbilitiesSet want;
        want.IncludeOrdinal(j);
        EXPECT_EQ(BR(f).GetClickExhaustive(j), want) << j;
        EXPECT_EQ(f->GetClickAbilities(j),
                  TSimpleStatAbilitiesSet{StatAbilitiesExhaustiveDetails[j].Ability})
            << j;
    }
}

TEST_F(GameFigure, DialCellsCarryTheMarkOfEveryToken) {
    // Builds one figure per token, with one click and the value 5 in the row the token belongs to.
    // The cell's mark can then come from that token alone, and the expected colours, bitmap and
    // caption are taken from the tables rather than written out here.
    for (int j = 0; j < StatAbilitiesExhaustiveCount; ++j) {
        const auto& d = StatAbilitiesExhaustiveDetails[j];
        std::string stat(StatNames[d.Row]);
        // Click 0 keeps its heat dial: no shutdown mark hides the value.
        RefPtr<IFigure> f =
            Read(std::string(R"(<fig num="D001" mount="Mech"><stats )") + stat +
                 "=\"5\" primaryoverheat=\"5\" " + std::string(d.Token) + "=\"True\"/></fig>");
        TDialCell cell = f->GetDialCell(d.Row, 0);
        const TStatMarkDetail& mark = StatMarks[d.Mark];
        EXPECT_EQ(cell.Bitmap, mark.BitmapName) << d.Token;
        EXPECT_EQ(cell.FontColour, mark.FontColour) << d.Token;
        EXPECT_EQ(cell.BackColour, mark.BackColour) << d.Token;
        EXPECT_EQ(cell.Circle, mark.Circle) << d.Token;
        EXPECT_EQ(cell.Ability, d.Ability + 1) << d.Token;
        EXPECT_EQ(cell.AbilityName, StatAbilitiesSimpleDetails[d.Ability].Caption) << d.Token;
        EXPECT_EQ(cell.ValueText, "5");
    }
}

// Repair and command both mark the attack row, and a cell has room for one ability name.
// Reordering the tokens in the table can therefore change what a cell with two of them shows.
TEST_F(GameFigure, ALaterOrdinalOverridesAnEarlierOneOnTheSameCell) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001"><stats attack="9" saexrepair="True"
        saexcommand="True"/></fig>)");
    EXPECT_EQ(f->GetDialCell(2, 0).AbilityName, "Command");
}

TEST_F(GameFigure, TheEndOfTheDialOfANonMech) {
    RefPtr<IFigure> f = Read(Foot3);
    // Foot3 has clicks 0 to 2, so column 3 is the first one past the dial. It shows the skull in
    // place of a number, and the Ability field holds the StatEndOfDial marker instead of an
    // ordinal plus one.
    TDialCell death = f->GetDialCell(1, 3);
    EXPECT_EQ(death.Ability, StatEndOfDial);
    EXPECT_EQ(death.Bitmap, "skull_bmp");
    EXPECT_EQ(death.AbilityName, "Death");
    EXPECT_EQ(death.ValueText, "");
    // In the end column the marker stands in row 5 but not in rows 0 and 6, which have no value
    // there. The repair row of that column is thus an empty cell without a skull.
    EXPECT_EQ(f->GetStatValue(3, 0), StatNoValue);
    EXPECT_EQ(f->GetStatValue(3, 5), StatEndOfDial);
    EXPECT_EQ(f->GetStatValue(3, 6), StatNoValue);
    EXPECT_EQ(f->GetDialCell(0, 3).Bitmap, "");
    EXPECT_EQ(f->GetDialCell(0, 3).Ability, StatNoValue);
    TDialCell none = f->GetDialCell(5, 0);
    EXPECT_EQ(none.Bitmap, "");
    EXPECT_EQ(none.Ability, StatNoValue);
    // Columns and rows out of range are treated differently. A column before the header or after
    // the end of the dial gives an empty cell, while a row number of 9 throws.
    EXPECT_EQ(f->GetDialCell(1, 4).Ability, StatNoValue);
    EXPECT_EQ(f->GetDialCell(1, -2).Ability, StatNoValue);
    EXPECT_THROW(f->GetDialCell(9, 0), ERangeError);
}

TEST_F(GameFigure, NonMechsHaveOnlyTheFirstFiveRows) {
    RefPtr<IFigure> foot = Read(Foot3);
    RefPtr<IFigure> mech = Read(Mech());
    // The loop runs over rows 0 to 8. A mech has all nine; other figures stop after row 4, so they
    // have no secondary damage and none of the three overheat rows.
    for (uint8_t s = 0; s < 9; ++s) {
        EXPECT_EQ(foot->HasStat(s), s < 5) << int(s);
        EXPECT_TRUE(mech->HasStat(s)) << int(s);
    }
}

TEST_F(GameFigure, AMechShutsDownAtItsFirstClickWithoutOverheat) {
    RefPtr<IFigure> f = Read(Mech());
    // Click 4 of Mech() is the first without overheat values, so the three overheat rows 6 to 8
    // hold the end marker there, although the speed, attack and damage rows still go on.
    for (uint8_t s = 6; s <= 8; ++s)
        EXPECT_EQ(f->GetStatValue(4, s), StatEndOfDial);
    TDialCell shutdown = f->GetDialCell(6, 4);
    EXPECT_EQ(shutdown.Bitmap, "radio_bmp");
    EXPECT_EQ(shutdown.AbilityName, "Shutdown");
    EXPECT_EQ(shutdown.Ability, StatEndOfDial);
    // The green mark belongs to the first click of the heat dial, not to the value 0: the derived
    // figure further down gets it with an overheat of -2 once its dial starts at click 2.
    TDialCell start = f->GetDialCell(6, 0);
    EXPECT_EQ(start.Bitmap, "green_bmp");
    EXPECT_EQ(start.FontColour, colourWhite);
    EXPECT_EQ(start.ValueText, "0");
    EXPECT_EQ(f->GetDialCell(7, 1).Bitmap, "blank_bmp");
    // The two ends lie one column apart: the heat rows end at click 4 with the shutdown mark, the
    // damage row at column 5 with the skull. In column 5 the heat row has nothing more to show.
    EXPECT_EQ(f->GetDialCell(5, 5).Bitmap, "skull_bmp");
    EXPECT_EQ(f->GetDialCell(8, 5).Ability, StatNoValue);
    EXPECT_EQ(f->GetFieldText(26), "2");
}

// Field 27 is the number of counted clicks minus one. Mech() has overheat on clicks 0 to 3, so 4 -
// 1 = 3; an avoidance on click 2 leaves two clicks and gives 1. On click 1 the count comes to 1 -
// 1 = 0, and the safeheat attribute, 9, is shown instead. An avoidance on click 0 gives -1, which
// is not replaced.
TEST_F(GameFigure, SafeHeatCountsTheClicksBeforeTheFirstAvoidance) {
    struct Case {
        std::string xml;
        const char* safeHeat;
    } cases[] = {
        {Mech(), "3"},
        {Mech("", R"(saexavoidshutdown="True")"), "1"},
        {Mech("", "", R"(saexprimaryavoidheatsinkoverload="True")"), "9"},
        {Mech("", "", "", R"(saexsecondaryavoidammunitionexplosioncritical="True")"), "-1"},
        {Mech("", R"(saexavoidshutdowncritical="True")"), "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.xml)->GetFieldText(27), c.safeHeat) << c.xml;

    // At most six clicks count.
    std::string many = R"(<fig num="F001" mount="Mech">)";
    // Nine clicks with overheat are cut to six, and 6 - 1 = 5. Without a click the result is -1,
    // and the safeheat attribute of 3 is not used.
    for (int i = 0; i < 9; ++i)
        many += R"(<stats primaryoverheat="0"/>)";
    EXPECT_EQ(Read(many + "</fig>")->GetFieldText(27), "5");
    EXPECT_EQ(Read(R"(<fig num="F001" mount="Mech" safeheat="3"/>)")->GetFieldText(27), "-1");
}

TEST_F(GameFigure, TargetsAndRangesOfMechsAndOthers) {
    // A mech combines its primary and secondary attributes: the larger number of targets (2 and 3
    // give 3), the smaller minimum range (0 and 2 give 0) and the larger maximum range (12 and 16
    // give 16).
    RefPtr<IFigure> mech = Read(Mech());
    EXPECT_EQ(mech->GetFieldText(17), "3");
    EXPECT_EQ(mech->GetFieldText(18), "0");
    EXPECT_EQ(mech->GetFieldText(19), "16");

    // With no readable number on either side the field stays empty; it does not become 0, which
    // would read as a real range or count.
    RefPtr<IFigure> bare = Read(R"(<fig num="F001" mount="Mech" primarytargets="x"/>)");
    EXPECT_EQ(bare->GetFieldText(17), "");
    EXPECT_EQ(bare->GetFieldText(18), "");
    EXPECT_EQ(bare->GetFieldText(19), "");

    RefPtr<IFigure> foot = Read(Foot3);
    EXPECT_EQ(foot->GetFieldText(17), "1");
    EXPECT_EQ(foot->GetFieldText(18), "0");
    EXPECT_EQ(foot->GetFieldText(19), "6");
    // The vents attribute is shown for mechs alone: Mech() gives its 2 in field 26, this figure
    // without a mount gives nothing for its 3.
    EXPECT_EQ(Read(R"(<fig num="D001" vents="3"/>)")->GetFieldText(26), "");
}

// A number beyond 32 bits in a target or range field of a mech is, like any
// text that is no number, the fall-back: one such value must not stop the
// whole master list.
TEST_F(GameFigure, AMechNumberBeyondThirtyTwoBitsTakesTheFallBack) {
    // The values lie just outside the 32-bit range: 2147483648 is one above the highest,
    // -2147483649 one below the lowest, and 4294967296 would wrap to 0. When one side is dropped,
    // the other still counts, so a secondary 2 survives an unreadable primary.
    struct Case {
        const char* values;
        const char* targets;
        const char* rangeMin;
        const char* rangeMax;
    } cases[] = {
        {R"(primarytargets="4294967296")", "", "", ""},
        {R"(primarytargets="4294967296" secondarytargets="2")", "2", "", ""},
        {R"(secondaryrangemin="-99999999999" primaryrangemin="3")", "", "3", ""},
        {R"(primaryrangemax="2147483648" secondaryrangemax="8")", "", "", "8"},
        {R"(primaryrangemax="-2147483649")", "", "", ""},
    };
    for (const Case& c : cases) {
        RefPtr<IFigure> f =
            Read(std::string(R"(<fig num="F001" name="Colossus" mount="Mech" )") + c.values + "/>");
        EXPECT_EQ(f->GetFieldText(17), c.targets) << c.values;
        EXPECT_EQ(f->GetFieldText(18), c.rangeMin) << c.values;
        EXPECT_EQ(f->GetFieldText(19), c.rangeMax) << c.values;
    }
    // The same value on a figure that is no mech is copied as it stands.
    EXPECT_EQ(Read(R"(<fig num="F001" primarytargets="4294967296"/>)")->GetFieldText(17),
              "4294967296");
}

// The saver runs in the user's locale once Qt has set the C library's one; a
// Turkish locale has no single-byte lower case of "I". The search text and
// the image code lower only A to Z, the same in every locale.
TEST_F(GameFigure, NamesAndNumbersLowerTheSameInEveryLocale) {
    const char* const locales[] = {"tr_TR.UTF-8", "tr_TR.utf8"};
    bool set = false;
    for (const char* name : locales)
        set = set || setlocale(LC_CTYPE, name) != nullptr;
    // setlocale returns null for a locale that is missing and leaves the current one in place, so
    // the skip needs no clean-up.
    if (!set)
        GTEST_SKIP()
            << "the locale tr_TR.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    // The locale belongs to the whole process. Restoring it on leaving the scope keeps later tests
    // out of the Turkish one, even when an expectation here fails.
    ScopeExit back([] { setlocale(LC_CTYPE, "C"); });
    RefPtr<IFigure> f = Read(R"(<fig num="I001" name="IRON Imp" rank="Elite" keywords="IVY"/>)");
    // The keywords and the rank follow each other without a space, and the text ends with one.
    // Each part holds a capital I, so a lowering that depends on the locale would show in any of
    // them.
    EXPECT_EQ(f->GetSearchText(), "ivyelite iron imp i001 ");
    EXPECT_EQ(f->GetImageCode(), "ia001");
    // Two old notations are converted in one go: the leading star becomes V and the trailing Y
    // becomes the word Young after a space.
    EXPECT_EQ(ConvertOldFigureNumber("*001Y"), "V001 Young");
}

// The rarity LE is turned into the code 7, while "le" is not recognised and is copied as it
// stands. The rank is kept apart from it: Unique alone makes a figure unique, with or without a
// rarity.
TEST_F(GameFigure, LimitedEditionRarity) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001" rank="Unique" rarity="LE"/>)");
    EXPECT_EQ(f->GetFieldText(28), "7");
    EXPECT_EQ(f->GetRank(), 4);
    EXPECT_TRUE(f->IsUnique());
    EXPECT_EQ(f->GetFieldText(6), "Unique");
    EXPECT_EQ(Read(R"(<fig num="D001" rarity="le"/>)")->GetFieldText(28), "le");
    EXPECT_TRUE(Read(R"(<fig num="D001" rank="Unique"/>)")->IsUnique());
    EXPECT_FALSE(Read(R"(<fig num="D001" rank="Elite"/>)")->IsUnique());
}

TEST_F(GameFigure, TheNumberDecidesTheRelease) {
    // The release attribute says Emberfall throughout, yet a number starting with F or f gives
    // release 1 and the name Ashvane. The image code follows the release: after the lowered first
    // letter comes e for release 1 and a for release 0, so F131 gives fe131 and D001 gives da001.
    // An empty number gives an empty code, with no lone letter.
    struct Case {
        const char* num;
        uint8_t release;
        const char* name;
        const char* image;
    } cases[] = {
        {"F131", 1, "Ashvane", "fe131"},   {"f002", 1, "Ashvane", "fe002"},
        {"D001", 0, "Emberfall", "da001"}, {"F094", 1, "Ashvane", "fe094"},
        {"X", 0, "Emberfall", "xa"},       {"", 0, "Emberfall", ""},
    };
    for (const Case& c : cases) {
        RefPtr<IFigure> f = Read(std::string(R"(<fig release="Emberfall" num=")") + c.num + "\"/>");
        EXPECT_EQ(f->GetRelease(), c.release) << c.num;
        EXPECT_EQ(f->GetFieldText(31), c.name) << c.num;
        EXPECT_EQ(f->GetImageCode(), c.image) << c.num;
    }
    EXPECT_EQ(BR(Read(R"(<fig/>)")).ReleaseFromNumber(""), 0);
}

// An unknown or missing faction gives the bit 0x10, so the set of factions is not left at 0 by
// such a figure. A name in lower case is still found and gives its own bit.
TEST_F(GameFigure, FactionsFallBackToTheMercenaries) {
    EXPECT_EQ(Read(R"(<fig num="D001" faction="Nobody"/>)")->GetFactions(), 0x10);
    EXPECT_EQ(Read(R"(<fig num="D001"/>)")->GetFactions(), 0x10);
    EXPECT_EQ(Read(R"(<fig num="D001" faction="st. orran's watch"/>)")->GetFactions(), 0x80);
}

TEST_F(GameFigure, ArtilleryMissRows) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001" artillerydial=",34,1,,2,56"><artillery>
        <miss min="17" max="19" drift="1"/><note/><miss min="14" max="16" drift="3"/>
        <miss min="10" max="13" drift="5"/><miss min="1" max="2" drift="9"/></artillery>
        <artillery><miss min="0" max="0" drift="0"/></artillery></fig>)");
    // The three fields 41 to 43 take the first three rows. The note element without attributes
    // uses up no field, and neither the fourth miss nor the second artillery element appears in
    // them.
    EXPECT_EQ(f->GetFieldText(41), "17-19:1\"");
    EXPECT_EQ(f->GetFieldText(42), "14-16:3\"");
    EXPECT_EQ(f->GetFieldText(43), "10-13:5\"");
    EXPECT_EQ(f->GetFieldText(40), ",34,1,,2,56");
    EXPECT_TRUE(f->GetAbilities().Contains(saArtillery));
    EXPECT_EQ(f->GetDialCell(2, -1).Bitmap, "damage_artillery");

    // The element's name does not have to be miss: this row fills field 41. Its unreadable min,
    // absent max and oversized drift each become 0, whereas a field without any row stays empty.
    RefPtr<IFigure> bad = Read(R"(<fig num="D001"><artillery><row min="x" drift="99999999999"/>
        </artillery></fig>)");
    EXPECT_EQ(bad->GetFieldText(41), "0-0:0\"");
    EXPECT_EQ(bad->GetFieldText(42), "");
    // The artillery element as such gives the ability; it needs no rows.
    RefPtr<IFigure> empty = Read(R"(<fig num="D001"><artillery/></fig>)");
    EXPECT_TRUE(empty->GetAbilities().Contains(saArtillery));
}

TEST_F(GameFigure, RepairMarksAndClicksToRepair) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001" clickstorepair="8">
        <stats speed="5"/><stats speed="5"/><stats repair="0" repairclick="True"/>
        <stats speed="3"/><stats repair="0" repairclick="True"/></fig>)");
    // Clicks 2 and 4 carry the repair mark, and field 29 gives 2 for them, against 1 for the
    // single mark further down. Field 30 gives 2 although the attribute says 8.
    EXPECT_EQ(f->GetFieldText(29), "2");
    EXPECT_EQ(f->GetFieldText(30), "2");
    TDialCell mark = f->GetDialCell(0, 2);
    EXPECT_EQ(mark.Bitmap, "blackrepair_bmp");
    EXPECT_EQ(mark.AbilityName, "Repair Click");
    EXPECT_EQ(mark.ValueText, "0");

    // With its one mark on the very first click, the figure shows the clickstorepair attribute, 8,
    // in field 30.
    RefPtr<IFigure> first = Read(R"(<fig num="D001" clickstorepair="8">
        <stats repairclick="True"/></fig>)");
    EXPECT_EQ(first->GetFieldText(29), "1");
    EXPECT_EQ(first->GetFieldText(30), "8");
}

TEST_F(GameFigure, StatCaptionsCarryTheirQualifiers) {
    struct Case {
        std::string xml;
        uint8_t stat;
        const char* caption;
    } cases[] = {
        {R"(<fig num="D001" mount="InfantryHover"/>)", 1, "Speed (hover)"},
        {R"(<fig num="D001" mount="Hover"/>)", 1, "Speed (hover)"},
        {R"(<fig num="D001" mount="Rollers"/>)", 1, "Speed (foot)"},
        {R"(<fig num="D001" mount="tracked"/>)", 1, "Speed (tracked)"},
        {R"(<fig num="D001" mount="Wheeled"/>)", 1, "Speed (wheeled)"},
        {Mech(), 1, "Speed (mech)"},
        {R"(<fig num="D001" exfixedabilities="saexprimaryballistic" primarytargets="2"/>)", 4,
         "Primary Damage (ballistic x2)"},
        {R"(<fig num="D001" exfixedabilities="saexprimarymelee" primarytargets="2"/>)", 4,
         "Primary Damage (melee)"},
        {R"(<fig num="D001" exfixedabilities="saexprimaryenergy"/>)", 4,
         "Primary Damage (energy x)"},
        {R"(<fig num="D001" exfixedabilities="saexprimaryenergy"/>)", 6,
         "Primary Overheat (energy)"},
        {Mech(), 5, "Secondary Damage (energy x3)"},
        {Mech(), 7, "Secondary Overheat (energy)"},
        {Mech(), 8, "Speed Overheat"},
        {R"(<fig num="D001"/>)", 4, "Primary Damage"},
        {R"(<fig num="D001" name="Medic"><stats attack="5" saexrepair="True"/></fig>)", 2,
         "Attack (heal)"},
        {R"(<fig num="D001" name="Jacks"><stats attack="5" saexrepair="True"/></fig>)", 2,
         "Attack (repair)"},
        {R"(<fig num="D001"><stats attack="5" saexrepair="True"/></fig>)", 2, "Attack (repair)"},
        {R"(<fig num="D001" name="Medic"/>)", 2, "Attack"},
        {R"(<fig num="D001"/>)", 0, "Repair"},
        {R"(<fig num="D001"/>)", 3, "Defense"},
    };
    // A mount that is not known, such as Rollers, is captioned as foot. Melee drops the number of
    // targets; ballistic and energy keep the x even when no number follows it. Overheat rows name
    // the damage type without a count. Attack is qualified only if the dial has the repair token,
    // and then the name Medic turns repair into heal.
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.xml)->GetStatCaption(c.stat), c.caption) << c.xml;
    EXPECT_THROW(Read(Foot3)->GetStatCaption(9), ERangeError);
}

TEST_F(GameFigure, RowIconsOfTheHeaderCells) {
    struct Case {
        std::string xml;
        uint8_t stat;
        const char* icon;
    } cases[] = {
        {Foot3, 0, ""},
        {Foot3, 1, "speed_foot"},
        {R"(<fig num="D001" mount="InfantryHover"/>)", 1, "speed_hover"},
        {R"(<fig num="D001" mount="Hover"/>)", 1, "speed_hover"},
        {R"(<fig num="D001" mount="Wheeled"/>)", 1, "speed_wheeled"},
        {R"(<fig num="D001" mount="Tracked"/>)", 1, "speed_tracked"},
        {Mech(), 1, "speed_mech"},
        {Foot3, 2, "attack"},
        {R"(<fig num="D001" name="Medic"><stats saexrepair="True"/></fig>)", 2,
         "attack_infantrymedic"},
        {R"(<fig num="D001" name="Jack" rank="Green"><stats saexrepair="True"/></fig>)", 2,
         "attack_mechmedic"},
        {R"(<fig num="D001" name="Jack" rank="Elite"><stats saexrepair="True"/></fig>)", 2,
         "attack_mechmedic"},
        {R"(<fig num="F001" name="Jack" rank="Elite"><stats saexrepair="True"/></fig>)", 2,
         "attack"},
        {R"(<fig num="D001" name="Other"><stats saexrepair="True"/></fig>)", 2, "attack"},
        {R"(<fig num="D001"><stats saexrepair="True"/></fig>)", 2, "attack"},
        {R"(<fig num="D001" fixedabilities="artillery"/>)", 2, "damage_artillery"},
        {Foot3, 3, "defense"},
        {Foot3, 4, "damage_melee_"},
        {Mech(), 4, "damage_ballistic_2"},
        {Mech(), 5, "damage_energy_3"},
        {Mech(), 6, "damage_ballistic_heat"},
        {Mech(), 7, "damage_energy_heat"},
        {Mech(), 8, "speed_mech_heat"},
        {R"(<fig num="D001"/>)", 4, ""},
        {Foot3, 5, ""},
        {Foot3, 8, ""},
    };
    // Column -1 is the row's header. Icon names are put together from parts, so melee keeps a
    // trailing underscore where ballistic has its 2. The repair token alone does not change the
    // attack icon: a D-numbered Jack gets the mechanic's one, while F001 Jack and a figure called
    // Other keep the plain one.
    for (const Case& c : cases) {
        TDialCell cell = Read(c.xml)->GetDialCell(c.stat, -1);
        EXPECT_EQ(cell.Bitmap, c.icon) << int(c.stat) << " " << c.xml;
        // A header cell has an icon and nothing else, so painting code must not expect text or an
        // ability there.
        EXPECT_EQ(cell.Ability, StatNoValue);
        EXPECT_EQ(cell.ValueText, "");
        EXPECT_EQ(cell.BackColour, colourWhite);
    }
}

TEST_F(GameFigure, TheSpeedIconWithoutAGame) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001" mount="Tracked"/>)");
    // The figure outlives the global Game here and has to find its icon without it. An expectation
    // instead of an assertion follows, so that the line restoring Game is reached even on a
    // failure.
    Game.reset();
    EXPECT_EQ(f->GetDialCell(1, -1).Bitmap, "speed_tracked");
    Game = game;
}

// Summary values (speed, attack, defense, damage) under each stat type.
TEST_F(GameFigure, RecalculateUnderEveryStatType) {
    const std::string figure =
        R"(<fig num="F001" mount="Mech" exfixedabilities="saexprimaryballistic">
      <stats speed="5" attack="8" defense="15" primarydamage="2" secondarydamage="1"
          saeximprovedtargeting="True" saexevade="True" saexprimaryhandtohand="True"/>
      <stats speed="9" attack="9" defense="14" primarydamage="3" secondarydamage="2"
          saexcamouflage="True" saexprimarypulse="True" saexsecondaryrapidstrike="True"/>
      <stats speed="4" attack="7" defense="16" primarydamage="4" secondarydamage="4"
          saexsecondaryflamers="True" saexsecondarybrawling="True"/>
    </fig>)";
    struct Case {
        uint8_t type;
        const char* speed;
        const char* attack;
        const char* defense;
        const char* damage;
    } cases[] = {
        {0, "5", "8", "15", "2"},
        {1, "9", "9", "16", "4"},
        // Mech speed doubled; +2 attack with improved targeting; damage: click 0
        // hand to hand 6; click 1 pulse max(3*2,3)=6, rapid strike 2*2=4; click 2 q=4+1+1=6.
        {2, "18", "10", "16", "6"},
        // Evade and camouflage +2 each; pulse doubles: click 1 primary 6.
        {3, "18", "10", "17", "6"},
        {255, "9", "9", "16", "4"},
    };
    // Type 0 shows click 0, and type 1 the highest value of each row, taken from different clicks:
    // speed 9 from click 1, defense 16 from click 2. Type 3 adds before it compares: 15 + 2 = 17
    // on click 0 beats 14 + 2 = 16 on click 1 and the plain 16 on click 2. The unknown type 255
    // behaves like type 1.
    for (const Case& c : cases) {
        // The type has to be set before the figure is read, because reading already works out the
        // summary fields.
        SetStatType(c.type);
        RefPtr<IFigure> f = Read(figure);
        EXPECT_EQ(f->GetFieldText(13), c.speed) << int(c.type);
        EXPECT_EQ(f->GetFieldText(14), c.attack) << int(c.type);
        EXPECT_EQ(f->GetFieldText(15), c.defense) << int(c.type);
        EXPECT_EQ(f->GetFieldText(16), c.damage) << int(c.type);
        EXPECT_EQ(f->GetFieldText(10), "3");
    }
}

TEST_F(GameFigure, ShownAbilitiesFollowTheStatType) {
    SetStatType(0);
    RefPtr<IFigure> f = Read(Foot3);
    // Jump jets sit on clicks 1 and 2. Under type 0 GetAbilities() looks at click 0 and lacks
    // them, while GetAllAbilities() covers the whole dial. The fixed melee token of Foot3 is in
    // neither dial click and is not listed.
    EXPECT_FALSE(f->GetAbilities().Contains(saJumpJets));
    EXPECT_TRUE(f->GetAllAbilities().Contains(saJumpJets));
    EXPECT_FALSE(f->GetAllAbilities().Contains(saMelee));
    SetStatType(1);
    // The figure already exists when the type changes, so it is recalculated in place; the set of
    // shown abilities and the text of field 32 then agree with the new type.
    f->Recalculate();
    EXPECT_TRUE(f->GetAbilities().Contains(saJumpJets));
    EXPECT_EQ(f->GetFieldText(32), "Jump Jets");
}

TEST_F(GameFigure, BrawlingUnderStatTypeTwoAddsOnePrimaryDamage) {
    SetStatType(2);
    RefPtr<IFigure> f = Read(R"(<fig num="D001"><stats primarydamage="3"
        saexprimarybrawling="True"/><stats primarydamage="1" saexprimaryflamers="True"
        saexprimaryrapidstrike="True"/></fig>)");
    // Click 1: (1 + 1) * 2 = 4 beats click 0: 3 + 1.
    EXPECT_EQ(f->GetFieldText(16), "4");
}

// A row without a value on a click takes no part in the maxima of stat types
// 2 and 3: doubling or adding to the marker never raises one. The hand-to-hand
// replacement of stat type 2 still applies, and gives damage 6 on a click
// without a damage value.
TEST_F(GameFigure, MarkersTakeNoPartInTheArithmeticOfStatTypesTwoAndThree) {
    const std::string figure = R"(<fig num="F001" mount="Mech">
      <stats attack="x" saeximprovedtargeting="True" saexevade="True" saexcamouflage="True"/>
      <stats saexprimarypulse="True" saexsecondarypulse="True" saexprimaryrapidstrike="True"
          saexsecondaryrapidstrike="True" saexsecondarybrawling="True"
          saexprimarybrawling="True" saexprimaryflamers="True" saexsecondaryflamers="True"/>
    </fig>)";
    // Not one of the four rows has a value on either click, so the tokens have nothing to add to
    // or double. Each summary field reads 0 under all four types; a marker that took part would
    // give some other number.
    for (uint8_t t : {0, 1, 2, 3}) {
        SetStatType(t);
        RefPtr<IFigure> f = Read(figure);
        for (uint8_t field = 13; field <= 16; ++field)
            EXPECT_EQ(f->GetFieldText(field), "0") << int(t) << " " << int(field);
    }
    struct Case {
        const char* click;
        const char* damage; // under stat type 2
    } cases[] = {
        {R"(saexprimaryhandtohand="True")", "6"},
        {R"(saexsecondaryhandtohand="True")", "6"},
        // The additions apply to the replaced value like to any value.
        {R"(saexprimaryhandtohand="True" saexprimarybrawling="True")", "7"},
        {R"(saexsecondaryhandtohand="True" saexsecondaryrapidstrike="True")", "12"},
    };
    for (const Case& c : cases) {
        // The click has a speed but no damage, so a damage above 0 can come only from the
        // hand-to-hand replacement. That gives 6 under type 2; brawling then adds one, 6 + 1 = 7,
        // and rapid strike doubles, 6 * 2 = 12. The other types leave it at 0.
        const std::string click =
            std::string(R"(<fig num="F001" mount="Mech"><stats speed="3" )") + c.click + "/></fig>";
        for (uint8_t t : {0, 1, 2, 3}) {
            SetStatType(t);
            EXPECT_EQ(Read(click)->GetFieldText(16), t == 2 ? c.damage : "0")
                << int(t) << " " << c.click;
        }
    }
}

TEST_F(GameFigure, HugeDialValuesAreSummedWithoutWrapping) {
    SetStatType(2);
    RefPtr<IFigure> f = Read(R"(<fig num="F001" mount="Mech"><stats speed="2147483647"
        attack="2147483647" saeximprovedtargeting="True" primarydamage="2147483647"
        saexprimarypulse="True"/></fig>)");
    // The sums need more than 32 bits: 2147483647 doubled is 4294967294, and with the +2 of
    // improved targeting it is 2147483649. A 32-bit sum would turn negative and lose the
    // comparison.
    EXPECT_EQ(f->GetFieldText(13), "4294967294");
    EXPECT_EQ(f->GetFieldText(14), "2147483649");
    EXPECT_EQ(f->GetFieldText(16), "4294967294");
    SetStatType(3);
    RefPtr<IFigure> g = Read(R"(<fig num="F001"><stats defense="2147483647" saexevade="True"
        saexcamouflage="True" primarydamage="-2147483644" saexprimarypulse="True"/></fig>)");
    // Evade and camouflage on one click add up, 2147483647 + 2 + 2. The damage doubles to
    // -4294967288, which wrapped to 32 bits would be 8 and win; kept in full it stays below 0, and
    // the field shows 0.
    EXPECT_EQ(g->GetFieldText(15), "2147483651");
    EXPECT_EQ(g->GetFieldText(16), "0");
}

TEST_F(GameFigure, CloneCopiesDialSetsAndCaptions) {
    RefPtr<IFigure> original = Read(Mech(R"(keywords="walker" )"));
    original->SetFieldText(8, "ignored");
    RefPtr<IFigure> copy = original->Clone(nullptr);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->GetClickCount(), original->GetClickCount());
    // Runs from the header column to the end of the dial, so that icons, the shutdown mark and the
    // skull are compared along with the clicks.
    for (int c = -1; c <= original->GetClickCount(); ++c)
        for (uint8_t s = 0; s < 9; ++s) {
            EXPECT_EQ(copy->GetStatValue(c, s), original->GetStatValue(c, s));
            TDialCell a = copy->GetDialCell(s, c), b = original->GetDialCell(s, c);
            EXPECT_EQ(a.Bitmap, b.Bitmap);
            EXPECT_EQ(a.AbilityName, b.AbilityName);
            EXPECT_EQ(a.ValueText, b.ValueText);
        }
    for (int c = 0; c < original->GetClickCount(); ++c)
        EXPECT_EQ(BR(copy).GetClickExhaustive(c), BR(original).GetClickExhaustive(c));
    EXPECT_EQ(BR(copy).GetFixedExhaustive(), BR(original).GetFixedExhaustive());
    for (uint8_t s = 0; s < 9; ++s)
        EXPECT_EQ(copy->GetStatCaption(s), original->GetStatCaption(s));
    // The clone is not a full copy. It takes the original's number as its sculpt, drops the
    // keywords, here "walker", and has a sculpt family of its own that starts empty, so adding to
    // one family does not touch the other.
    EXPECT_EQ(copy->GetSculpt(), "F050");
    EXPECT_EQ(copy->GetKeywords(), "");
    EXPECT_EQ(copy->GetSculptFamily()->Count(), 0);
    EXPECT_NE(copy->GetSculptFamily(), original->GetSculptFamily());
    EXPECT_EQ(copy->GetRank(), original->GetRank());
    EXPECT_EQ(copy->GetFieldText(4), "Warden");
}

TEST_F(GameFigure, CloneIntoABlankGameFigureAndADerivedFigure) {
    Add(Mech());
    RefPtr<IFigure> base = game->master->figures[0];
    RefPtr<TFigureBR> blank = MakeRef<TFigureBR>();
    // Given a figure to fill, Clone() returns that same object instead of a new one. The cast is
    // needed to compare the two pointers as one type.
    RefPtr<IFigure> copy = base->Clone(blank.get());
    EXPECT_EQ(copy.get(), static_cast<IFigure*>(blank.get()));

    copy->SetName("Warden Lite");
    copy->SetNumber("V050");
    copy->SetPoints(80);
    copy->SetBaseFigure(base);
    // Moving the start to click 2 cuts the first two clicks off: 5 - 2 = 3 remain and are numbered
    // from 0 again. The new click 0 has the old click 2's overheat of -2, and the shutdown moves
    // from click 4 to click 2.
    copy->SetStartClick(2);
    base->AddDerivedFigure("V050", copy);
    game->master->figures.push_back(copy);
    EXPECT_TRUE(copy->IsDerived());
    EXPECT_EQ(copy->GetClickCount(), 3);
    EXPECT_EQ(copy->GetStatValue(0, 6), -2);
    EXPECT_EQ(copy->GetDialCell(6, 2).Bitmap, "radio_bmp");
    EXPECT_EQ(copy->GetDialCell(6, 0).Bitmap, "green_bmp");
    // The sculpt was set while cloning, so the new number V050 does not change it.
    EXPECT_EQ(copy->GetSculpt(), "F050");
    EXPECT_EQ(copy->GetFieldText(10), "3");
    EXPECT_EQ(copy->GetBaseFigure(), base);
}

// Whatever the element holds, reading gives a figure or the documented error.
TEST_F(GameFigure, AnyElementGivesAFigure) {
    const char* texts[] = {
        "<fig/>",
        "<fig num=\"\" name=\"\"/>",
        "<x num=\"Q\" rank=\"\" faction=\",,\" mount=\"\" rarity=\"\"/>",
        "<fig num=\"D001\" faction='Crimson Vow'/>",
        "<fig num=\"D001\"><stats/><stats></stats><stats hits=\"a\"/></fig>",
        "<fig num=\"D001\" mount=\"Mech\"><stats primaryoverheat=\"x\"/></fig>",
        "<fig num=\"D001\" mount=\"Mech\"/>",
        "<fig num=\"D001\" sculpt=\"D001\" exfixedabilities=\"nonsense,,saex\"/>",
        "<fig num=\"D001\"><num>F002</num><flavor><line/></flavor></fig>",
        "<fig num=\"D001\" points=\"-2147483649\" rarity=\"99999999999999\"/>",
        "<fig num=\"F001\" mount=\"Mech\" primarytargets=\"-2147483648\""
        " secondaryrangemin=\"2147483647\"/>",
    };
    for (const char* text : texts) {
        // Declared outside the macro because the assignment happens inside its block and the
        // figure is used afterwards.
        RefPtr<IFigure> f;
        ASSERT_NO_THROW(f = Read(text)) << text;
        test::AskEveryQuestion(*f);
        // The start click is tried even on figures that have no click at all, such as the bare
        // element, so a start beyond the dial has to be coped with. It is set on a clone, which
        // leaves the figure just questioned as it was.
        f->Clone(nullptr)->SetStartClick(1);
    }
}

TEST_F(GameFigure, AThousandClicks) {
    std::string xml = R"(<fig num="F001" mount="Mech">)";
    for (int i = 0; i < 1000; ++i)
        xml += "<stats speed=\"" + std::to_string(i) +
               "\" primaryoverheat=\"0\" saexjumpjets=\"True\"/>";
    // Speeds run from 0 to 999, so the highest is on the last click and a dial cut short would
    // show in field 13. Each click has overheat and the heat dial never ends, yet the safe heat
    // stops at 6 - 1 = 5. Column 1000 is the end of the dial.
    RefPtr<IFigure> f = Read(xml + "</fig>");
    EXPECT_EQ(f->GetClickCount(), 1000);
    EXPECT_EQ(f->GetFieldText(10), "1000");
    EXPECT_EQ(f->GetFieldText(13), "999");
    EXPECT_EQ(f->GetFieldText(27), "5");
    EXPECT_EQ(f->GetDialCell(1, 999).Bitmap, "blue_bmp");
    EXPECT_EQ(f->GetDialCell(1, 1000).Bitmap, "skull_bmp");
}

TEST_F(GameFigure, CreateFigureOfTheGameGivesAGameFigure) {
    auto tree = TtavXMLTree::CreateFromText(Foot3);
    RefPtr<IFigure> f = Game->CreateFigure(tree->FirstChild());
    // CreateFigure() hands out the interface, so the cast is what shows which class was built.
    // Creating a figure from a null element ends in a parse error instead of an empty figure.
    EXPECT_NE(dynamic_cast<TFigureBR*>(f.get()), nullptr);
    EXPECT_EQ(f->GetClickCount(), 3);
    EXPECT_THROW(TFigureBR::CreateFromElement(nullptr), EParseError);
}

} // namespace
