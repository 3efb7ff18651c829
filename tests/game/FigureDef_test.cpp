// The figure record's own behaviour, seen through the game figure.
#include "FakeGame.h"

#include "core/Exception.h"

using namespace diradev;
using namespace diradev::test;

namespace {

using Record = FigureTest;

// Speed falls by one a click, from 10 to 6, so a speed tells which click it came from. Evade
// stands only on click 1 and heavy armour only on click 3, which lets the cutting test tell a
// dropped click from a moved one.
const char* const FiveClicks = R"(<fig num="D010" name="Brute" rank="Green" faction="Crimson Vow"
        points="40" mount="Foot" primarytargets="1">
  <stats hits="0" speed="10" attack="9" defense="16" primarydamage="3"/>
  <stats hits="1" speed="9" attack="9" defense="15" primarydamage="3" saexevade="True"/>
  <stats hits="2" speed="8" attack="8" defense="15" primarydamage="2"/>
  <stats hits="3" speed="7" attack="8" defense="14" primarydamage="2" saexheavy="True"/>
  <stats hits="4" speed="6" attack="7" defense="14" primarydamage="1"/>
</fig>)";

// A missing rank and an unknown word such as "Rookie" both end as 3. Field 6 gives the rank's own
// spelling, not the file's: "ELITE" reads back as "Elite".
TEST_F(Record, RankIsReadIgnoringCaseAndDefaultsToUnique) {
    struct Case {
        const char* xml;
        uint8_t rank;
        const char* field;
    } cases[] = {
        {R"(<fig num="D001"/>)", 3, "Unique"},
        {R"(<fig num="D001" rank="veteran"/>)", 1, "Veteran"},
        {R"(<fig num="D001" rank="ELITE"/>)", 2, "Elite"},
        {R"(<fig num="D001" rank="Rookie"/>)", 3, "Unique"},
        {R"(<fig num="D001"><rank>green</rank></fig>)", 0, "Green"},
    };
    for (const Case& c : cases) {
        RefPtr<IFigure> f = Read(c.xml);
        EXPECT_EQ(f->GetRank(), c.rank) << c.xml;
        EXPECT_EQ(f->GetFieldText(6), c.field) << c.xml;
    }
}

// Without the attribute the set is empty. The ids are split at the comma, and field 32 joins the
// display names with a comma and a blank.
TEST_F(Record, FixedAbilitiesComeFromTheirIds) {
    EXPECT_TRUE(Read(R"(<fig num="D001"/>)")->GetAbilities().Empty());
    RefPtr<IFigure> f = Read(R"(<fig num="D001" fixedabilities="ballistic,energy"/>)");
    EXPECT_EQ(f->GetAbilities(), (TSimpleStatAbilitiesSet{saBallistic, saEnergy}));
    EXPECT_EQ(f->GetFieldText(32), "Ballistic, Energy");
}

// Name and points are given both ways with different values, so the result shows which was taken:
// the attribute "x" would have read as 0 points, the child gives 55. The sculpt has no child and
// falls back to its attribute.
TEST_F(Record, FieldsAreReadFromChildrenBeforeAttributes) {
    RefPtr<IFigure> f = Read(R"(<fig num="D002" name="Attr" points="x" sculpt="D001">
        <name>Child</name><points>55</points><tip>first tip</tip><tip2>second</tip2>
        <keywords>scout fast</keywords></fig>)");
    EXPECT_EQ(f->GetName(), "Child");
    EXPECT_EQ(f->GetPoints(), 55);
    // Reading a figure alone leaves the sculpt name empty. It is the load of the whole master list
    // that fills field 8.
    EXPECT_EQ(f->GetFieldText(8), "");
    EXPECT_EQ(f->GetSculpt(), "D001");
    EXPECT_EQ(f->GetTip(), "first tip");
    EXPECT_EQ(f->GetTip2(), "second");
    EXPECT_EQ(f->GetKeywords(), "scout fast");
}

// The whole text must be a number: "12abc" gives 0, not 12. Values beyond 32 bits also give 0 and
// are neither clamped nor wrapped.
TEST_F(Record, NumbersThatAreNotIntegersReadAsZero) {
    for (const char* points : {"", "abc", "12abc", "99999999999", "-99999999999"}) {
        RefPtr<IFigure> f =
            Read(std::string(R"(<fig num="D001" points=")") + points + R"(" rarity="LE"/>)");
        EXPECT_EQ(f->GetPoints(), 0) << points;
    }
    EXPECT_EQ(Read(R"(<fig num="D001" points="-3" rarity="4"/>)")->GetPoints(), -3);
    EXPECT_EQ(Read(R"(<fig num="D001" rarity="4"/>)")->GetRarity(), 4);
    EXPECT_EQ(Read(R"(<fig num="D001" rarity="x"/>)")->GetRarity(), 0);
}

// The dial has one click, so index 0 is the last valid one. Index 1, just past it, gives
// StatEndOfDial, while 2 and the negatives give StatNoValue. Both stay distinct from a speed that
// really is 0.
TEST_F(Record, StatValuesAndTextsAtTheEdgesOfTheDial) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001"><stats speed="0" attack="7"/></fig>)");
    EXPECT_EQ(f->GetStatValue(0, 1), 0);
    EXPECT_EQ(f->GetStatText(0, 1), "0");
    EXPECT_EQ(f->GetStatText(0, 2), "7");
    EXPECT_EQ(f->GetStatValue(1, 1), StatEndOfDial);
    EXPECT_EQ(f->GetStatValue(-1, 1), StatNoValue);
    EXPECT_EQ(f->GetStatValue(2, 1), StatNoValue);
    // The smallest integer must take the same way as -1, since arithmetic on it in a bounds check
    // could overflow.
    EXPECT_EQ(f->GetStatValue(INT32_MIN, 1), StatNoValue);
    EXPECT_EQ(f->GetStatText(1, 1), "");
    EXPECT_EQ(f->GetStatText(-1, 1), "");
    // Only speed (column 1) and attack (column 2) are given, so column 3 has an empty text, unlike
    // the speed given as 0. A column that does not exist raises instead, as the last line checks.
    EXPECT_EQ(f->GetStatText(0, 3), "");
    EXPECT_THROW(f->GetStatValue(0, 9), ERangeError);
}

// With no clicks, what is worked out from the dial must still give "0" rather than an empty text,
// and the set of all abilities comes down to the fixed ones.
TEST_F(Record, AFigureWithoutClicks) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001" fixedabilities="melee"/>)");
    EXPECT_EQ(f->GetClickCount(), 0);
    EXPECT_EQ(f->GetFieldText(10), "0");
    EXPECT_EQ(f->GetAbilities(), TSimpleStatAbilitiesSet{saMelee});
    EXPECT_EQ(f->GetAllAbilities(), TSimpleStatAbilitiesSet{saMelee});
    for (int i = 13; i <= 16; ++i)
        EXPECT_EQ(f->GetFieldText(static_cast<uint8_t>(i)), "0");
}

TEST_F(Record, IndexesOutOfRangeFailLoudly) {
    RefPtr<IFigure> f = Read(FiveClicks);
    EXPECT_THROW(f->GetFieldText(45), ERangeError);
    EXPECT_THROW(f->SetFieldText(200, "x"), ERangeError);
    // Five clicks make 0 to 4 the valid range. A wrong click raises here, whereas GetStatValue
    // answers it with a marker value.
    EXPECT_THROW(f->GetClickAbilities(5), ERangeError);
    EXPECT_THROW(f->GetClickAbilities(-1), ERangeError);
    // The rank is checked before it is stored, so the refused 5 leaves the old 0 (Green) in place.
    EXPECT_THROW(f->SetRank(5), ERangeError);
    EXPECT_EQ(f->GetRank(), 0);
}

TEST_F(Record, SculptLinks) {
    RefPtr<IFigure> plain = Read(R"(<fig num="D001"/>)");
    EXPECT_EQ(plain->GetSculpt(), "");
    EXPECT_EQ(plain->GetSculptOrNumber(), "D001");
    // A figure without a base answers with itself, so callers need no null check.
    EXPECT_EQ(plain->GetBaseFigure(), plain);

    RefPtr<IFigure> derived = Read(R"(<fig num="V001"/>)");
    // With a base set, GetSculpt gives the base's number, but GetSculptOrNumber still gives the
    // figure's own. Only an explicit sculpt, as in the linked figure below, is used by both.
    derived->SetBaseFigure(plain);
    EXPECT_EQ(derived->GetSculpt(), "D001");
    EXPECT_EQ(derived->GetSculptOrNumber(), "V001");
    EXPECT_EQ(derived->GetBaseFigure(), plain);
    derived->SetBaseFigure(nullptr);

    RefPtr<IFigure> linked = Read(R"(<fig num="D002" sculpt="D001"/>)");
    EXPECT_EQ(linked->GetSculptOrNumber(), "D001");
    ASSERT_TRUE(linked->GetSculptFamily());
    EXPECT_EQ(linked->GetSculptFamily()->Count(), 0);
}

// Elements before the first line are skipped; from there on each sibling counts whatever its name,
// so "Two" is taken from another element. With no line at all the text is empty.
TEST_F(Record, FlavourLinesRunFromTheFirstLineToTheLastSibling) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001"><flavor><intro>skip</intro><line>One</line>
        <other>Two</other><line>Three</line></flavor></fig>)");
    EXPECT_EQ(f->GetFlavorText(), "One\r\nTwo\r\nThree");
    EXPECT_EQ(Read(R"(<fig num="D001"><flavor><x>no</x></flavor></fig>)")->GetFlavorText(), "");
    EXPECT_EQ(Read(R"(<fig num="D001"><flavor/></fig>)")->GetFlavorText(), "");
}

TEST_F(Record, TextsAreInheritedAlongSculptLinks) {
    Add(R"(<fig num="D001"><tip>base tip</tip><flavor><line>Old</line></flavor></fig>)");
    Add(R"(<fig num="D002" sculpt="D001"><tip2>own second</tip2></fig>)");
    // Each text is searched for on its own: tip and flavour come from two links up, D003 to D002
    // to D001, while the second tip is already found at D002.
    RefPtr<IFigure> grandchild = Add(R"(<fig num="D003" sculpt="D002"/>)");
    EXPECT_EQ(grandchild->GetTip(), "base tip");
    EXPECT_EQ(grandchild->GetFlavorText(), "Old");
    EXPECT_EQ(grandchild->GetTip2(), "own second");

    RefPtr<IFigure> orphan = Add(R"(<fig num="D004" sculpt="D999"/>)");
    EXPECT_EQ(orphan->GetTip(), "");

    RefPtr<IFigure> self = Add(R"(<fig num="D005" sculpt="D005"/>)");
    // The count of lookups before and after shows that a figure naming itself as sculpt is
    // recognised without asking the master list.
    int before = game->master->finds;
    EXPECT_EQ(self->GetFlavorText(), "");
    EXPECT_EQ(game->master->finds, before);
}

// The links run D001 to D002 to D003 and back to D001, and none has a text. The walk has to notice
// the return, or these calls would never end.
TEST_F(Record, ARingOfSculptLinksEndsWithTheEmptyText) {
    RefPtr<IFigure> a = Add(R"(<fig num="D001" sculpt="D002"/>)");
    Add(R"(<fig num="D002" sculpt="D003"/>)");
    Add(R"(<fig num="D003" sculpt="D001"/>)");
    EXPECT_EQ(a->GetTip(), "");
    EXPECT_EQ(a->GetTip2(), "");
    EXPECT_EQ(a->GetFlavorText(), "");
}

TEST_F(Record, InheritedTextsWithoutAGameAreTheOwnOnes) {
    RefPtr<IFigure> f = Read(R"(<fig num="D002" sculpt="D001"/>)");
    // The global game is taken away while the figure still names a sculpt, so the lookup must cope
    // with having nobody to ask. The fixture's own handle then puts it back.
    Game.reset();
    EXPECT_EQ(f->GetTip(), "");
    Game = game;
}

TEST_F(Record, TitleAndRankAndName) {
    RefPtr<IFigure> one = Read(R"(<fig num="D001" name="Scout" rank="Veteran"
        faction="Crimson Vow"/>)");
    EXPECT_EQ(one->GetTitle(), "Veteran Crimson Vow Scout");
    EXPECT_EQ(one->GetRankAndName(), "Veteran Scout");

    // With no faction given, the title uses "Mercenary" in its place.
    RefPtr<IFigure> two = Read(R"(<fig num="D001" name="Pair" rank="Elite"/>)");
    EXPECT_EQ(two->GetTitle(), "Elite Mercenary Pair");
}

TEST_F(Record, SearchTextIsBuiltOnceInLowerCase) {
    Add(R"(<fig num="D001" name="Old Name" keywords="walker"/>)");
    RefPtr<IFigure> f = Add(R"(<fig num="D002" name="New Name" rank="Elite" sculpt="D001"/>)");
    // The sculpt name is set by hand because adding a single figure does not run the master load
    // that would fill it in.
    f->SetFieldText(8, "Old Name");
    EXPECT_EQ(f->GetSearchText(), "walker elite new name d002 old name");
    EXPECT_EQ(f->GetKeywords(), "walker ");
    // The search text is kept from the first call, so a name changed later does not show up in it.
    f->SetName("Other");
    EXPECT_EQ(f->GetSearchText(), "walker elite new name d002 old name");

    RefPtr<IFigure> same = Read(R"(<fig num="D003" name="A" keywords="k"/>)");
    // The sculpt name equals the name here and is not appended a second time.
    same->SetFieldText(8, "A");
    EXPECT_EQ(same->GetSearchText(), "kunique a d003");
}

// The comparison minds case, unlike that of the rank words: "x004" is listed.
TEST_F(Record, OnlyX004IsUnlisted) {
    EXPECT_FALSE(Read(R"(<fig num="X004"/>)")->IsListed());
    EXPECT_TRUE(Read(R"(<fig num="x004"/>)")->IsListed());
    EXPECT_TRUE(Read(R"(<fig num="D004"/>)")->IsListed());
}

TEST_F(Record, SetStartClickCutsTheDial) {
    RefPtr<IFigure> f = Read(FiveClicks);
    // Clicks 0 and 1 go, 5 - 2 = 3 remain, and the indexes start again at 0: the old click 2 with
    // speed 8 becomes 0, the old click 3 with heavy armour becomes 1. Evade stood only on a
    // dropped click, so the set of all abilities loses it too.
    f->SetStartClick(2);
    EXPECT_TRUE(f->IsDerived());
    EXPECT_EQ(f->GetClickCount(), 3);
    EXPECT_EQ(f->GetFieldText(10), "3");
    EXPECT_EQ(f->GetStatValue(0, 1), 8);
    EXPECT_TRUE(f->GetClickAbilities(1).Contains(saHeavy));
    EXPECT_EQ(f->GetDialCell(3, 1).AbilityName, "Heavy Armor");
    EXPECT_FALSE(f->GetAllAbilities().Contains(saEvade));

    RefPtr<IFigure> g = Read(FiveClicks);
    // A start past the end leaves an empty dial and raises nothing; a negative start, below,
    // counts as 0 and keeps all five clicks.
    g->SetStartClick(7);
    EXPECT_EQ(g->GetClickCount(), 0);
    EXPECT_EQ(g->GetFieldText(10), "0");
    RefPtr<IFigure> h = Read(FiveClicks);
    h->SetStartClick(-3);
    EXPECT_EQ(h->GetClickCount(), 5);
}

TEST_F(Record, MergeTakesTheLargerValuesAndAddsSpeeds) {
    RefPtr<IFigure> a = Read(FiveClicks);
    RefPtr<IFigure> b = Read(R"(<fig num="D011" fixedabilities="artillery">
        <stats speed="6" attack="11" defense="12" primarydamage="5"/></fig>)");
    a->SetFieldText(14, "7");
    a->SetFieldText(13, "4");
    b->SetFieldText(14, "9");
    b->SetFieldText(13, "6");
    b->SetFieldText(20, "3");
    // Field 23 must hold a number on both sides before a merge, because an empty text there raises
    // EConvertError, as the next test shows.
    b->SetFieldText(23, "0");
    a->SetFieldText(23, "0");
    // Field 14 takes the larger of 7 and 9, field 13 the sum 4 + 6 = 10, and field 15 keeps 16
    // because the other figure's value is smaller. The other's fixed abilities are joined in, and
    // their text in field 32 follows.
    a->Merge(b);
    EXPECT_EQ(a->GetFieldText(14), "9");
    EXPECT_EQ(a->GetFieldText(13), "10");
    EXPECT_EQ(a->GetFieldText(20), "3");
    EXPECT_EQ(a->GetFieldText(15), "16");
    EXPECT_TRUE(a->GetAbilities().Contains(saArtillery));
    EXPECT_NE(a->GetFieldText(32).find("Artillery"), std::string::npos);
}

TEST_F(Record, MergeOfTextsThatAreNotNumbersFails) {
    RefPtr<IFigure> a = Read(FiveClicks);
    RefPtr<IFigure> b = Read(FiveClicks);
    // Field 23 (secondary targets) is empty on both.
    EXPECT_THROW(a->Merge(b), EConvertError);
    a->SetFieldText(23, "0");
    b->SetFieldText(23, "0");
    // 2147483647 + 1 does not fit 32 bits. The sum is checked before it is stored, so the field
    // still holds the old text after the error.
    a->SetFieldText(13, "2147483647");
    b->SetFieldText(13, "1");
    EXPECT_THROW(a->Merge(b), EIntOverflow);
    EXPECT_EQ(a->GetFieldText(13), "2147483647");
}

TEST_F(Record, DerivedFiguresAreListedInCallOrder) {
    RefPtr<IFigure> base = Read(FiveClicks);
    // Until the first derived figure is added the result is null, not an empty list.
    EXPECT_FALSE(base->GetDerivedFigures());
    RefPtr<IFigure> d1 = Read(R"(<fig num="V001"/>)");
    RefPtr<IFigure> d2 = Read(R"(<fig num="V002"/>)");
    base->AddDerivedFigure("V001", d1);
    base->AddDerivedFigure("V002", d2);
    RefPtr<IStringList> list = base->GetDerivedFigures();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetItem(0), "V001");
    EXPECT_EQ(list->GetItem(1), "V002");
    // Each entry carries the number as its text and the figure as its interface at the same index,
    // so either can be reached from the other.
    EXPECT_EQ(list->GetInterface(1).Query<IFigure>(), d2);
}

TEST_F(Record, HighlightColoursFollowTheConfiguredMode) {
    // Faction mode: the last faction in index order wins.
    RefPtr<IFigure> f = Read(R"(<fig num="D001" rank="Elite" faction="Verdant Compact"/>)");
    EXPECT_EQ(f->GetHighlightFontColour(), FactionColours[2]);
    EXPECT_EQ(f->GetHighlightBackColour(), colourWhite);
    RefPtr<IConfig> config = GetConfig();
    // The colour is looked up on each call: the same figure object changes colour as soon as the
    // setting is written. The key ends in the faction's name here, and in the rank's name once
    // mode 1 is set below.
    config->WriteInteger("preferences", "cbbackground-Verdant Compact", 0x123456);
    EXPECT_EQ(f->GetHighlightBackColour().Value, 0x123456u);

    config->SetHighlightBy(1);
    config->WriteInteger("preferences", "cbforeground-Elite", 0x654321);
    EXPECT_EQ(f->GetHighlightFontColour().Value, 0x654321u);
    EXPECT_EQ(f->GetHighlightBackColour(), colourWhite);

    // A mode that is neither faction nor rank falls back to black on white, even though colours
    // are configured for this figure.
    config->SetHighlightBy(5);
    EXPECT_EQ(f->GetHighlightFontColour(), colourBlack);
    EXPECT_EQ(f->GetHighlightBackColour(), colourWhite);
}

TEST_F(Record, MercenaryFiguresHighlightInTheMercenaryColour) {
    RefPtr<IFigure> f = Read(R"(<fig num="D001" faction="Nobody"/>)");
    EXPECT_EQ(f->GetHighlightFontColour(), FactionColours[4]);
}

TEST_F(Record, BaseCloneNeedsATarget) {
    RefPtr<IFigure> f = Read(FiveClicks);
    try {
        // The qualified call bypasses virtual dispatch, so the base class's own Clone runs and not
        // an override. Without a target it has no concrete class to create, and it raises.
        static_cast<TFigure&>(BR(f)).TFigure::Clone(nullptr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid attempt to create base figure class for copying - "
                               "figuredef must be subclassed for this program variant");
    }
}

TEST_F(Record, SettersChangeTheFields) {
    RefPtr<IFigure> f = Read(FiveClicks);
    f->SetNumber("D099");
    f->SetPoints(-12);
    f->SetRank(4);
    f->SetMount(5);
    EXPECT_EQ(f->GetNumber(), "D099");
    EXPECT_EQ(f->GetFieldText(11), "-12");
    EXPECT_EQ(f->GetPoints(), -12);
    EXPECT_EQ(f->GetFieldText(6), "LE Unique");
    EXPECT_EQ(f->GetMount(), 5);
    // SetMount changes only the number. Field 33 keeps the text read from the file, whereas
    // SetRank and SetPoints above also change what their fields show.
    EXPECT_EQ(f->GetFieldText(33), "Foot");
}

} // namespace
