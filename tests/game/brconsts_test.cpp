// The vocabulary tables: guarded indexes, field widths, the structure the
// marks and simple abilities follow, the set layout and the plain text helpers.
#include "game/brconsts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <type_traits>

namespace diradev {
namespace {

// Returns a lower-cased copy and leaves the table text untouched, so the tests below can compare
// names without regard to case.
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ---------------------------------------------------------------------------
// Tables

TEST(VocabularyTables, IndexesOutsideATableRaiseRangeErrors) {
    // The tables hold different element types, so each is wrapped in a function that reads one
    // element and discards it. One loop can then probe the same five indexes on every table
    // listed.
    struct TCase {
        const char* Table;
        int Count;
        // The parameter is a signed int so that -1 and INT_MIN reach the table's index operator as
        // negative values.
        std::function<void(int)> Read;
    };
    // The counts are written out as literals rather than taken from the header's constants. If a
    // table grows, the read at Count stops throwing; if it shrinks, the read at Count - 1 starts
    // to throw. Either way the literal here has to be changed deliberately.
    const TCase cases[] = {
        {"StatNames", 9, [](int i) { (void)StatNames[i]; }},
        {"StatCaptions", 9, [](int i) { (void)StatCaptions[i]; }},
        {"StatMarks", 45, [](int i) { (void)StatMarks[i]; }},
        {"StatAbilitiesSimpleDetails", 41, [](int i) { (void)StatAbilitiesSimpleDetails[i]; }},
        {"StatAbilitiesExhaustiveDetails", 100,
         [](int i) { (void)StatAbilitiesExhaustiveDetails[i]; }},
        {"FigureFieldNames", 45, [](int i) { (void)FigureFieldNames[i]; }},
        {"FigureFieldCaptions", 45, [](int i) { (void)FigureFieldCaptions[i]; }},
        {"RankNames", 5, [](int i) { (void)RankNames[i]; }},
        {"ReleaseNames", 4, [](int i) { (void)ReleaseNames[i]; }},
        {"MountNames", 6, [](int i) { (void)MountNames[i]; }},
        {"FactionNames", 8, [](int i) { (void)FactionNames[i]; }},
        {"FactionTexts", 8, [](int i) { (void)FactionTexts[i]; }},
        {"FactionColours", 8, [](int i) { (void)FactionColours[i]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        EXPECT_NO_THROW(c.Read(0));
        EXPECT_NO_THROW(c.Read(c.Count - 1));
        EXPECT_THROW(c.Read(c.Count), ERangeError);
        EXPECT_THROW(c.Read(-1), ERangeError);
        EXPECT_THROW(c.Read(INT_MIN), ERangeError);
    }
    // A byte index is guarded as well, and an enumeration value outside its range.
    EXPECT_THROW((void)RankNames[std::uint8_t{5}], ERangeError);
    // 41 is one past saAvoidShutdownCritical, whose ordinal is 40, so this is the smallest
    // enumeration value the guard has to refuse.
    EXPECT_THROW((void)StatAbilitiesSimpleDetails[static_cast<TStatAbilitiesSimple>(41)],
                 ERangeError);
}

// Pins literal texts at fixed positions. Tests that compare one table with another would still
// pass if both were reordered in the same way, whereas these would not.
TEST(VocabularyTables, SpotValuesAtTheEnds) {
    EXPECT_EQ(StatNames[8], "speedoverheat");
    EXPECT_EQ(StatCaptions[4], "Primary Damage");
    EXPECT_EQ(FigureFieldNames[29], "repairclicks");
    EXPECT_EQ(FigureFieldCaptions[29], "Repair Ticks");
    EXPECT_EQ(FigureFieldNames[44], "capacity");
    EXPECT_EQ(FigureFieldCaptions[33], "Move Type");
    EXPECT_EQ(RankNames[RankLEUnique], "LE Unique");
    EXPECT_EQ(ReleaseNames[1], "Ashvane");
    EXPECT_EQ(MountNames[MountMech], "Mech");
    EXPECT_EQ(FactionNames[FactionMercenary], "Mercenary");
}

// Dial rows: the attribute name is the caption without blanks, lower-cased.
TEST(VocabularyTables, StatNamesAreTheirCaptionsRunTogether) {
    // For example, the caption "Primary Damage" is joined to "PrimaryDamage" and lowered to
    // "primarydamage", which must be the attribute name at the same index.
    for (int i = 0; i < StatCount; ++i) {
        std::string joined;
        for (char c : StatCaptions[i])
            if (c != ' ')
                joined += c;
        EXPECT_EQ(StatNames[i], Lower(joined));
    }
}

// Figure fields are addressed by name when a figure is read, so names are unique.
TEST(VocabularyTables, FigureFieldNamesAreDistinct) {
    // Duplicates collapse in the set, so a repeated name makes its size smaller than
    // FigureFieldCount. The comparison is case-sensitive: two names differing only in case would
    // count as distinct.
    std::set<std::string_view> names(FigureFieldNames.begin(), FigureFieldNames.end());
    EXPECT_EQ(names.size(), static_cast<std::size_t>(FigureFieldCount));
}

// The marks are built from colour words: the name is colour and group, the
// bitmap the colour ("grey" spelt so) with "circle" for the single-use form,
// and the colours follow from the colour word.
TEST(DialMarks, FollowTheirColourWords) {
    // Back and Font are written as 0xRRGGBB and pass through TColour::FromHexRGB before they are
    // compared with the stored colours.
    struct TColourWord {
        std::string Word, Bitmap;
        std::uint32_t Back, Font;
    };
    const TColourWord words[] = {
        {"green", "green", 0x008000, 0xFFFFFF}, {"red", "red", 0xFF0000, 0x000000},
        {"blue", "blue", 0x0000FF, 0xFFFFFF},   {"black", "black", 0x000000, 0xFFFFFF},
        {"gray", "grey", 0x808080, 0xFFFFFF},   {"yellow", "yellow", 0x999900, 0x000000},
    };
    struct TGroup {
        int First, Last;
        std::string Word;
        std::vector<std::string> Colours;
    };
    // The order of Colours is the order of the marks in the table, and it differs between groups:
    // yellow is third for damage but last for speed. Changing the order here shifts every expected
    // mark after that point.
    const TGroup groups[] = {
        {1, 10, "attack", {"green", "red", "blue", "black", "gray"}},
        {11, 19, "damage", {"red", "blue", "yellow", "black", "gray"}},
        {20, 30, "speed", {"green", "red", "blue", "black", "gray", "yellow"}},
        {31, 40, "defense", {"green", "red", "blue", "black", "gray"}},
    };
    for (const auto& g : groups) {
        // Squares in the group's order, then circles of every colour but yellow.
        std::vector<std::pair<std::string, bool>> expected;
        // Builds the expected sequence for one group. Damage gives five squares for marks 11 to
        // 15, then four circles for 16 to 19, since yellow is left out of the second pass.
        for (const auto& c : g.Colours)
            expected.emplace_back(c, false);
        for (const auto& c : g.Colours)
            if (c != "yellow")
                expected.emplace_back(c, true);
        // Must be an ASSERT, because the loop below indexes expected by the mark's distance from
        // First and would read past its end if the range were longer than the list.
        ASSERT_EQ(static_cast<int>(expected.size()), g.Last - g.First + 1) << g.Word;
        for (int m = g.First; m <= g.Last; ++m) {
            SCOPED_TRACE("mark " + std::to_string(m));
            // Mark 18, for instance, gives index 7 in the damage group: past the five squares, the
            // third circle, which is black.
            const auto& [colour, circle] = expected[m - g.First];
            const TColourWord* w = nullptr;
            for (const auto& x : words)
                if (x.Word == colour)
                    w = &x;
            // Stops the test before w is dereferenced when a group lists a colour that has no
            // entry in words.
            ASSERT_NE(w, nullptr);
            // A square and its circle share the same name, so marks 2 and 7 are both "redattack";
            // the Circle flag and the bitmap tell them apart.
            EXPECT_EQ(StatMarks[m].Name, colour + g.Word);
            EXPECT_EQ(StatMarks[m].BitmapName, w->Bitmap + (circle ? "circle" : "") + "_bmp");
            EXPECT_EQ(StatMarks[m].Circle, circle);
            EXPECT_EQ(StatMarks[m].BackColour, TColour::FromHexRGB(w->Back));
            EXPECT_EQ(StatMarks[m].FontColour, TColour::FromHexRGB(w->Font));
        }
    }
}

TEST(DialMarks, RepairAndWeaponTypeMarks) {
    // Black on black: the repair mark shows no number.
    EXPECT_EQ(StatMarks[0].BackColour, colourBlack);
    EXPECT_EQ(StatMarks[0].FontColour, colourBlack);
    EXPECT_EQ(StatMarks[0].BitmapName, "blackrepair_bmp");
    const std::pair<int, std::string_view> weapons[] = {
        {41, "damage_ballistic"}, {42, "damage_energy"}, {43, "damage_melee"}, {44, "Artillery"}};
    // The bitmap names are compared exactly, case included. The artillery entry is capitalised
    // and, like the other three, has no "_bmp" ending.
    for (auto [m, bitmap] : weapons) {
        EXPECT_EQ(StatMarks[m].BitmapName, bitmap);
        EXPECT_EQ(StatMarks[m].BackColour, colourBlack);
        EXPECT_EQ(StatMarks[m].FontColour, colourWhite);
        EXPECT_FALSE(StatMarks[m].Circle);
    }
}

// The stored value is the Windows colour value, red in the low byte.
TEST(DialMarks, ColoursAreWindowsColourValues) {
    // These read the raw Value. The test of the colour words converts its expected colours with
    // FromHexRGB, so it could miss a byte order that is wrong in that conversion; here red
    // 0xFF0000 has to be stored as 0x0000FF.
    EXPECT_EQ(StatMarks[2].BackColour.Value, 0x0000FFu);  // red
    EXPECT_EQ(StatMarks[3].BackColour.Value, 0xFF0000u);  // blue
    EXPECT_EQ(StatMarks[13].BackColour.Value, 0x009999u); // yellow #999900
    EXPECT_EQ(FactionColours[6].Value, 0x603913u);        // #133960
    EXPECT_EQ(FactionColours[5].ToHexRGB(), 0xA9A8A9u);
}

// ---------------------------------------------------------------------------
// Simple abilities

TEST(SimpleAbilities, IdsAreMemberNamesSaveTheListedOnes) {
    // Ids that differ from their member name, either in number, as "streakmissile" does, or by a
    // shortened or lengthened form. A new ability whose id is not its member name needs an entry
    // here.
    const std::pair<TStatAbilitiesSimple, std::string_view> exceptions[] = {
        {saStreakMissiles, "streakmissile"}, {saPointDefenseSystem, "pointdefense"},
        {saReflective, "reflectivearmor"},   {saReactive, "reactivearmor"},
        {saHardened, "hardenedarmor"},       {saHeavy, "heavyarmor"},
    };
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i) {
        // substr(2) drops the "sa" prefix, so saBallistic becomes "ballistic".
        std::string expected = Lower(StatAbilitiesSimpleNames[i].substr(2));
        for (auto [a, id] : exceptions)
            if (a == i)
                expected = id;
        EXPECT_EQ(Lower(StatAbilitiesSimpleDetails[i].Id), expected) << StatAbilitiesSimpleNames[i];
    }
    // Stored as the figure data file writes them: the heat abilities in mixed case.
    EXPECT_EQ(StatAbilitiesSimpleDetails[saAmmunitionJam].Id, "AmmunitionJam");
    // The loop lowers both sides and so cannot see the stored case; these exact comparisons pin
    // it.
    EXPECT_EQ(StatAbilitiesSimpleDetails[saAvoidShutdownCritical].Id, "AvoidShutdownCritical");
    EXPECT_EQ(StatAbilitiesSimpleDetails[saBallistic].Id, "ballistic");
}

// Away from the repair mark and the weapon types, an ability's bitmaps carry
// the colour of its mark, the small one adds "_sm", and damage bitmaps name
// their weapon type.
TEST(SimpleAbilities, BitmapsMatchTheirMarks) {
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i) {
        // The repair mark and the four weapon types have bitmaps that do not follow the colour
        // rule; their marks are checked in RepairAndWeaponTypeMarks and WeaponTypesUseTheirMarks.
        if (i == saRepairClick || (i >= saBallistic && i <= saArtillery))
            continue;
        const auto& d = StatAbilitiesSimpleDetails[i];
        SCOPED_TRACE(std::string(StatAbilitiesSimpleNames[i]));
        const auto& mark = StatMarks[d.Mark];
        // A simple ability refers to the square form. The exhaustive abilities derive the
        // single-use circle from that square, so a circle here would upset that lookup.
        EXPECT_FALSE(mark.Circle);
        // Reduces the mark's name to its colour word, for example "greendefense" to "green". No
        // colour word ends in a group word, so at most one ending is removed.
        std::string colour(mark.Name);
        for (std::string_view group : {"attack", "damage", "speed", "defense"})
            if (colour.ends_with(group))
                colour.erase(colour.size() - group.size());
        if (colour == "gray")
            colour = "grey";
        EXPECT_TRUE(d.BitmapName.starts_with(colour)) << d.BitmapName;
        // An ASSERT, since the next line cuts four characters on the assumption that they are
        // "_bmp".
        ASSERT_TRUE(d.BitmapName.ends_with("_bmp"));
        std::string small(d.BitmapName.substr(0, d.BitmapName.size() - 4));
        // The small form puts "_sm" before the ending, not after it: a name ending in "_bmp"
        // becomes one ending in "_sm_bmp".
        EXPECT_EQ(d.SmallBitmapName, small + "_sm_bmp");
        // Zero means that no weapon letter is expected, as for attack, speed, defense and engine
        // heat abilities. The ranges below depend on the order of the enumeration, so an ability
        // inserted inside one takes on its letter.
        char weapon = 0;
        if ((i >= saArmorPiercing && i <= saPointDefenseSystem) ||
            (i >= saAmmunitionJam && i <= saAvoidAmmunitionExplosionCritical))
            weapon = 'b';
        else if ((i >= saPulse && i <= saFlamers) ||
                 (i >= saWeaponsOffline && i <= saAvoidHeatSinkOverloadCritical))
            weapon = 'e';
        else if (i >= saHandToHand && i <= saBrawling)
            weapon = 'm';
        if (weapon) {
            // The braces build a two-character string such as "_b"; round brackets would instead
            // ask for a number of copies of one character. The outer parentheses keep the comma
            // from splitting the macro's arguments.
            EXPECT_EQ(small.substr(small.size() - 2), (std::string{'_', weapon}));
        }
    }
}

TEST(SimpleAbilities, WeaponTypesUseTheirMarks) {
    EXPECT_EQ(StatAbilitiesSimpleDetails[saBallistic].Mark, 41);
    EXPECT_EQ(StatAbilitiesSimpleDetails[saEnergy].Mark, 42);
    EXPECT_EQ(StatAbilitiesSimpleDetails[saMelee].Mark, 43);
    EXPECT_EQ(StatAbilitiesSimpleDetails[saArtillery].Mark, 44);
    EXPECT_EQ(StatAbilitiesSimpleDetails[saArtillery].SmallBitmapName, "artillery_sm_bmp");
}

// Ids and captions go into separate sets, so an ability's id may equal its own caption without
// failing.
TEST(SimpleAbilities, IdsAndCaptionsAreDistinctIgnoringCase) {
    std::set<std::string> ids, captions;
    for (const auto& d : StatAbilitiesSimpleDetails) {
        EXPECT_TRUE(ids.insert(Lower(d.Id)).second) << d.Id;
        EXPECT_TRUE(captions.insert(Lower(d.Caption)).second) << d.Caption;
    }
}

// Printable ASCII, so that the texts are the same in every 8-bit code page.
bool IsPrintableAscii(std::string_view s) {
    // Accepts 32 to 126, which excludes tab, CR, LF and 127 as well as 8-bit letters. An empty
    // text passes, so callers check for emptiness themselves.
    for (unsigned char c : s)
        if (c < 32 || c > 126)
            return false;
    return true;
}

TEST(SimpleAbilities, RuleTextsAreOneToThreeSentences) {
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i) {
        std::string_view t = StatAbilitiesSimpleDetails[i].RuleText;
        SCOPED_TRACE(std::string(StatAbilitiesSimpleNames[i]));
        EXPECT_TRUE(IsPrintableAscii(t));
        // Calling back() on an empty view is undefined, so an empty rule text has to end the test
        // here.
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.back(), '.');
        int sentences = 0;
        // A full stop counts only at the end of the text or before a blank, so the one in "1.5" is
        // not a sentence end. The size check comes first and keeps t[p + 1] inside the view.
        for (std::size_t p = 0; p < t.size(); ++p)
            if (t[p] == '.' && (p + 1 == t.size() || t[p + 1] == ' '))
                ++sentences;
        EXPECT_GE(sentences, 1);
        EXPECT_LE(sentences, 3);
    }
}

// ---------------------------------------------------------------------------
// Factions

std::vector<std::string> SplitCrLf(std::string_view text) {
    // Splits on the CR LF pair only and leaves a lone CR or LF inside its line. The result has at
    // least one element: empty text gives one empty line, and a text ending in CR LF gives a final
    // empty line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find("\r\n", start);
        // For the last line end is npos, and the resulting oversized count is cut by substr to
        // what remains of the text.
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 2;
    }
}

TEST(Factions, TextsStartWithNameLeaderAndQuote) {
    for (int i = 0; i < FactionCount; ++i) {
        SCOPED_TRACE(std::string(FactionNames[i]));
        auto lines = SplitCrLf(FactionTexts[i]);
        // Guards the indexes 0 to 2 used below, and also demands at least one line of text after
        // the quote.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], FactionNames[i]);
        EXPECT_TRUE(lines[1].starts_with("LOCAL LEADER: ")) << lines[1];
        EXPECT_TRUE(lines[2].starts_with("QUOTE: ")) << lines[2];
        for (const auto& l : lines) {
            // Rejects blank lines between paragraphs and also a trailing CR LF, which SplitCrLf
            // turns into an empty last line.
            EXPECT_FALSE(l.empty());
            // Lone CR or LF would break the CR LF convention.
            EXPECT_TRUE(IsPrintableAscii(l)) << l;
        }
    }
}

// The badge bitmap is named after the faction with blanks, apostrophes,
// hyphens and full stops turned into "_"; the names must stay apart that way.
TEST(Factions, NamesAreDistinctAsBadgeNames) {
    // Badge names can clash where the plain names do not: "A-B" and "A.B" both become "a_b". They
    // are lowered as well, so a difference in case alone does not keep two badges apart.
    std::set<std::string> badges, lower;
    for (auto name : FactionNames) {
        std::string badge(name);
        for (char& c : badge)
            if (c == ' ' || c == '\'' || c == '-' || c == '.')
                c = '_';
        EXPECT_TRUE(badges.insert(Lower(badge)).second) << name;
        EXPECT_TRUE(lower.insert(Lower(name)).second) << name;
        EXPECT_EQ(name.find_first_of(",\""), std::string_view::npos) << name;
        EXPECT_EQ(name.front() != ' ' && name.back() != ' ', true) << name;
    }
}

// ---------------------------------------------------------------------------
// Sets

TEST(AbilitySets, HaveTheByteLayoutOfTheirFiles) {
    // One bit per member, rounded up to whole bytes: 41 members need 6 bytes and 100 need 13. An
    // added data member or virtual function would change the size and stop the build.
    static_assert(sizeof(TSimpleStatAbilitiesSet) == 6);
    static_assert(sizeof(TExhaustiveStatAbilitiesSet) == 13);
    static_assert(std::is_trivially_copyable_v<TSimpleStatAbilitiesSet>);
    static_assert(std::is_trivially_copyable_v<TExhaustiveStatAbilitiesSet>);

    // Byte is the ordinal divided by 8, and Bit is 1 shifted left by the remainder, lowest bit
    // first.
    struct TCase {
        int Ordinal;
        std::size_t Byte;
        std::uint8_t Bit;
    };
    // 7 and 8 lie on either side of a byte boundary, and 40 is the last member, alone in the sixth
    // byte.
    const TCase simple[] = {{0, 0, 0x01}, {7, 0, 0x80}, {8, 1, 0x01}, {40, 5, 0x01}};
    for (auto c : simple) {
        TSimpleStatAbilitiesSet s;
        s.IncludeOrdinal(c.Ordinal);
        // Starts out zeroed, so the comparison also proves that including one member sets no other
        // bit.
        TSimpleStatAbilitiesSet::TBytes expected{};
        expected[c.Byte] = c.Bit;
        EXPECT_EQ(s.Bytes(), expected) << c.Ordinal;
        // The object itself is the bytes.
        EXPECT_EQ(std::memcmp(&s, expected.data(), expected.size()), 0);
    }
    // Ordinal 37 is 4 * 8 + 5, hence byte 4 and bit 0x20; 99 is 12 * 8 + 3, hence byte 12 and bit
    // 0x08.
    const TCase exhaustive[] = {{0, 0, 0x01}, {37, 4, 0x20}, {62, 7, 0x40}, {99, 12, 0x08}};
    for (auto c : exhaustive) {
        TExhaustiveStatAbilitiesSet s;
        s.IncludeOrdinal(c.Ordinal);
        TExhaustiveStatAbilitiesSet::TBytes expected{};
        expected[c.Byte] = c.Bit;
        EXPECT_EQ(s.Bytes(), expected) << c.Ordinal;
    }
}

TEST(AbilitySets, MembersOutsideTheEnumerationRaiseRangeErrors) {
    TSimpleStatAbilitiesSet s;
    EXPECT_THROW(s.IncludeOrdinal(41), ERangeError);
    EXPECT_THROW(s.IncludeOrdinal(-1), ERangeError);
    // 47 would still fit in the 48 bits of the six bytes, so the check has to be against the
    // member count and not the storage size. The same goes for 103 among the 104 bits of the
    // larger set.
    EXPECT_THROW((void)s.ContainsOrdinal(47), ERangeError);
    EXPECT_THROW(s.Include(static_cast<TStatAbilitiesSimple>(200)), ERangeError);
    TExhaustiveStatAbilitiesSet e;
    EXPECT_THROW(e.IncludeOrdinal(100), ERangeError);
    EXPECT_THROW((void)e.Contains(static_cast<TStatAbilitiesExhaustive>(103)), ERangeError);
    // A refused Include must leave the set as it was, so both are still empty after the failures
    // above.
    EXPECT_TRUE(s.Empty());
    EXPECT_TRUE(e.Empty());
}

TEST(AbilitySets, FromBytesRefusesBitsPastTheLastMember) {
    // Bit 0 of byte 0 is ordinal 0 and bit 0 of byte 5 is ordinal 40, the first and last members.
    std::uint8_t simple[6] = {0x01, 0, 0, 0, 0, 0x01};
    auto s = TSimpleStatAbilitiesSet::FromBytes(simple);
    EXPECT_EQ(s, (TSimpleStatAbilitiesSet{saRepairClick, saAvoidShutdownCritical}));
    simple[5] = 0x02; // ordinal 41
    EXPECT_THROW(TSimpleStatAbilitiesSet::FromBytes(simple), ERangeError);
    // The five bytes passed hold only valid bits, as the bad one is in the sixth, so it is the
    // wrong length that is refused here.
    EXPECT_THROW(TSimpleStatAbilitiesSet::FromBytes(std::span(simple, 5)), ERangeError);

    std::uint8_t exhaustive[13] = {};
    exhaustive[12] = 0x08; // ordinal 99
    EXPECT_EQ(TExhaustiveStatAbilitiesSet::FromBytes(exhaustive),
              TExhaustiveStatAbilitiesSet{saexAvoidShutdownCritical});
    // 12 * 8 + 4 is 100, the first bit past the last member.
    exhaustive[12] = 0x10; // ordinal 100
    EXPECT_THROW(TExhaustiveStatAbilitiesSet::FromBytes(exhaustive), ERangeError);
}

// The operators are union for +, difference for - and intersection for *. Subtracting saMelee,
// which a does not hold, has no effect.
TEST(AbilitySets, SetOperations) {
    TSimpleStatAbilitiesSet a{saBallistic, saEnergy, saJumpJets};
    TSimpleStatAbilitiesSet b{saEnergy, saMelee};
    EXPECT_EQ(a + b, (TSimpleStatAbilitiesSet{saBallistic, saEnergy, saMelee, saJumpJets}));
    EXPECT_EQ(a - b, (TSimpleStatAbilitiesSet{saBallistic, saJumpJets}));
    EXPECT_EQ(a * b, TSimpleStatAbilitiesSet{saEnergy});
    // Still three members, so the operators above returned new sets and left a unchanged.
    EXPECT_EQ(a.Count(), 3);
    EXPECT_TRUE(a.Contains(saJumpJets));
    EXPECT_FALSE(a.Contains(saMelee));
    // Exclude and Include change the set in place and can be chained.
    a.Exclude(saJumpJets).Include(saAvoidShutdownCritical);
    EXPECT_EQ(a.Members(),
              (std::vector<TStatAbilitiesSimple>{saBallistic, saEnergy, saAvoidShutdownCritical}));
}

// ---------------------------------------------------------------------------
// Plain text helpers

TEST(RankFromText, MatchesIgnoringCaseElseUnique) {
    // Unknown text falls back to 3, the same value as a real "Unique", so the result cannot tell
    // the two apart. Text is neither trimmed nor matched by prefix: "Green " and "Gree" both give
    // 3.
    const std::pair<const char*, int> cases[] = {
        {"Green", 0}, {"veteran", 1}, {"ELITE", 2},  {"Unique", 3}, {"le unique", 4},
        {"", 3},      {"Rookie", 3},  {"Green ", 3}, {"Gree", 3},   {"LE", 3},
    };
    for (auto [text, rank] : cases)
        EXPECT_EQ(RankFromText(text), rank) << '"' << text << '"';
}

TEST(MountFromText, MatchesIgnoringCaseElseFoot) {
    // The fallback is 0, the value of "Foot". The hover infantry name matches only when written as
    // one word; "Infantry Hover" falls back.
    const std::pair<const char*, int> cases[] = {
        {"Foot", 0}, {"infantryhover", 1}, {"HOVER", 2}, {"Wheeled", 3}, {"tracked", 4},
        {"mech", 5}, {"Mech ", 0},         {"", 0},      {"Walker", 0},  {"Infantry Hover", 0},
    };
    for (auto [text, mount] : cases)
        EXPECT_EQ(MountFromText(text), mount) << '"' << text << '"';
}

TEST(MakeFileName, KeepsOnlySafePrintableCharacters) {
    // Unwanted characters go first, then the blanks at both ends, then ".xml" is added. The case
    // with \x01 and \x7f depends on that order, as its outer blanks reach the ends only once the
    // control characters are gone. Full stops are dropped too, so an extension typed by the user
    // melts into the name, and a text with nothing left gives a bare ".xml".
    const std::pair<std::string, std::string> cases[] = {
        {" My Army? ", "My Army.xml"},
        {"a.b", "ab.xml"},
        {"", ".xml"},
        {"   ", ".xml"},
        {"C:\\armies/one", "Carmiesone.xml"},
        {"a\"*<>?|b", "ab.xml"},
        {"tab\there", "tabhere.xml"},
        {"\x01 lead and trail \x7f", "lead and trail.xml"},
        {"caf\xe9 list", "caf list.xml"}, // 8-bit letters are dropped
        {"army.xml", "armyxml.xml"},
        {"..", ".xml"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(MakeFileName(text), name) << '"' << text << '"';
}

TEST(OffsetFigureNumber, StepsTheThreeDigits) {
    struct TCase {
        const char* Number;
        int Offset;
        const char* Result;
    };
    // The number is padded to at least three digits, so "D5" becomes "D006", but it may grow
    // wider, as "F999" does. The letter in front and a suffix such as the "b" of "V010b" are kept.
    // When the characters after the first letter are not a number, as in "D1a2" or "D 01", the
    // text comes back unchanged.
    const TCase cases[] = {
        {"D001", 1, "D002"},  {"D009", 1, "D010"},  {"D099", 1, "D100"},  {"V010b", 2, "V012b"},
        {"D100", -1, "D099"}, {"D001", -1, "D000"}, {"F999", 1, "F1000"}, {"D5", 1, "D006"},
        {"F094", 0, "F094"},  {"Dabc", 1, "Dabc"},  {"D", 1, "D"},        {"", 1, ""},
        {"D0x1", 1, "D0x1"},  {"D 01", 1, "D 01"},  {"D1a2", 1, "D1a2"},
    };
    for (auto c : cases)
        EXPECT_EQ(OffsetFigureNumber(c.Number, c.Offset), c.Result) << c.Number << " " << c.Offset;
}

TEST(OffsetFigureNumber, OverflowRaisesInsteadOfWrapping) {
    // 1 + INT_MAX is one past the largest int.
    EXPECT_THROW(OffsetFigureNumber("D001", INT_MAX), EIntOverflow);
    // "-01" is read as -1, which added to INT_MIN falls below the smallest int. Had it not counted
    // as a number, the text would have come back unchanged without an error.
    EXPECT_THROW(OffsetFigureNumber("D-01", INT_MIN), EIntOverflow);
}

} // namespace
} // namespace diradev
