// The fixed tables of dial rows, dial marks, figure fields, ranks, releases
// and mounts, and the nine text functions.
#include "game/brconsts.h"

#include "core/AsciiText.h"
#include "foundation/StringList.h"
#include "platform/Collation.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace diradev {

namespace {

constexpr TColour Rgb(std::uint32_t rrggbb) {
    return TColour::FromHexRGB(rrggbb);
}

template <std::size_t N>
constexpr bool FitsWidth(const TConstTable<std::string_view, N>& table, std::size_t width) {
    return std::all_of(table.begin(), table.end(),
                       [width](std::string_view s) { return s.size() <= width; });
}

// Optional sign and decimal digits, nothing else; false for anything that is no
// 32-bit integer.
bool TryParseInt(std::string_view text, int& value) {
    bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    // from_chars takes a leading minus but no plus, so the plus is removed by hand. The second
    // test keeps "+-5" from passing as -5, and a lone "+" fails as empty.
    if (text.empty() || (plus && text.front() == '-'))
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so reaching the end is part of the
    // test: "12a" fails, though value has already been set to 12. A number too large for int fails
    // through ec. Callers must not use value after false.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

// The position is the stat index that the Row of an exhaustive ability refers to and that
// StatCaptions shares, so the two tables must keep one order.
constexpr TConstTable<std::string_view, StatCount> StatNames{{
    /*  0 */ "repair",
    /*  1 */ "speed",
    /*  2 */ "attack",
    /*  3 */ "defense",
    /*  4 */ "primarydamage",
    /*  5 */ "secondarydamage",
    /*  6 */ "primaryoverheat",
    /*  7 */ "secondaryoverheat",
    /*  8 */ "speedoverheat",
}};

constexpr TConstTable<std::string_view, StatCount> StatCaptions{{
    /*  0 */ "Repair",
    /*  1 */ "Speed",
    /*  2 */ "Attack",
    /*  3 */ "Defense",
    /*  4 */ "Primary Damage",
    /*  5 */ "Secondary Damage",
    /*  6 */ "Primary Overheat",
    /*  7 */ "Secondary Overheat",
    /*  8 */ "Speed Overheat",
}};

// Four groups (attack 1..10, damage 11..19, speed 20..30, defense 31..40), each
// with its squares first and the circles of the same colours after them; then
// the weapon-type marks.
constexpr TConstTable<TStatMarkDetail, StatMarkCount> StatMarks{{{
    /*  0 */ {Rgb(0x000000), Rgb(0x000000), false, "blackrepair", "blackrepair_bmp"},
    /*  1 */ {Rgb(0x008000), Rgb(0xFFFFFF), false, "greenattack", "green_bmp"},
    /*  2 */ {Rgb(0xFF0000), Rgb(0x000000), false, "redattack", "red_bmp"},
    /*  3 */ {Rgb(0x0000FF), Rgb(0xFFFFFF), false, "blueattack", "blue_bmp"},
    /*  4 */ {Rgb(0x000000), Rgb(0xFFFFFF), false, "blackattack", "black_bmp"},
    /*  5 */ {Rgb(0x808080), Rgb(0xFFFFFF), false, "grayattack", "grey_bmp"},
    /*  6 */ {Rgb(0x008000), Rgb(0xFFFFFF), true, "greenattack", "greencircle_bmp"},
    /*  7 */ {Rgb(0xFF0000), Rgb(0x000000), true, "redattack", "redcircle_bmp"},
    /*  8 */ {Rgb(0x0000FF), Rgb(0xFFFFFF), true, "blueattack", "bluecircle_bmp"},
    /*  9 */ {Rgb(0x000000), Rgb(0xFFFFFF), true, "blackattack", "blackcircle_bmp"},
    /* 10 */ {Rgb(0x808080), Rgb(0xFFFFFF), true, "grayattack", "greycircle_bmp"},
    /* 11 */ {Rgb(0xFF0000), Rgb(0x000000), false, "reddamage", "red_bmp"},
    /* 12 */ {Rgb(0x0000FF), Rgb(0xFFFFFF), false, "bluedamage", "blue_bmp"},
    /* 13 */ {Rgb(0x999900), Rgb(0x000000), false, "yellowdamage", "yellow_bmp"},
    /* 14 */ {Rgb(0x000000), Rgb(0xFFFFFF), false, "blackdamage", "black_bmp"},
    /* 15 */ {Rgb(0x808080), Rgb(0xFFFFFF), false, "graydamage", "grey_bmp"},
    /* 16 */ {Rgb(0xFF0000), Rgb(0x000000), true, "reddamage", "redcircle_bmp"},
    /* 17 */ {Rgb(0x0000FF), Rgb(0xFFFFFF), true, "bluedamage", "bluecircle_bmp"},
    /* 18 */ {Rgb(0x000000), Rgb(0xFFFFFF), true, "blackdamage", "blackcircle_bmp"},
    /* 19 */ {Rgb(0x808080), Rgb(0xFFFFFF), true, "graydamage", "greycircle_bmp"},
    /* 20 */ {Rgb(0x008000), Rgb(0xFFFFFF), false, "greenspeed", "green_bmp"},
    /* 21 */ {Rgb(0xFF0000), Rgb(0x000000), false, "redspeed", "red_bmp"},
    /* 22 */ {Rgb(0x0000FF), Rgb(0xFFFFFF), false, "bluespeed", "blue_bmp"},
    /* 23 */ {Rgb(0x000000), Rgb(0xFFFFFF), false, "blackspeed", "black_bmp"},
    /* 24 */ {Rgb(0x808080), Rgb(0xFFFFFF), false, "grayspeed", "grey_bmp"},
    /* 25 */ {Rgb(0x999900), Rgb(0x000000), false, "yellowspeed", "yellow_bmp"},
    /* 26 */ {Rgb(0x008000), Rgb(0xFFFFFF), true, "greenspeed", "greencircle_bmp"},
    /* 27 */ {Rgb(0xFF0000), Rgb(0x000000), true, "redspeed", "redcircle_bmp"},
    /* 28 */ {Rgb(0x0000FF), Rgb(0xFFFFFF), true, "bluespeed", "bluecircle_bmp"},
    /* 29 */ {Rgb(0x000000), Rgb(0xFFFFFF), true, "blackspeed", "blackcircle_bmp"},
    /* 30 */ {Rgb(0x808080), Rgb(0xFFFFFF), true, "grayspeed", "greycircle_bmp"},
    /* 31 */ {Rgb(0x008000), Rgb(0xFFFFFF), false, "greendefense", "green_bmp"},
    /* 32 */ {Rgb(0xFF0000), Rgb(0x000000), false, "reddefense", "red_bmp"},
    /* 33 */ {Rgb(0x0000FF), Rgb(0xFFFFFF), false, "bluedefense", "blue_bmp"},
    /* 34 */ {Rgb(0x000000), Rgb(0xFFFFFF), false, "blackdefense", "black_bmp"},
    /* 35 */ {Rgb(0x808080), Rgb(0xFFFFFF), false, "graydefense", "grey_bmp"},
    /* 36 */ {Rgb(0x008000), Rgb(0xFFFFFF), true, "greendefense", "greencircle_bmp"},
    /* 37 */ {Rgb(0xFF0000), Rgb(0x000000), true, "reddefense", "redcircle_bmp"},
    /* 38 */ {Rgb(0x0000FF), Rgb(0xFFFFFF), true, "bluedefense", "bluecircle_bmp"},
    /* 39 */ {Rgb(0x000000), Rgb(0xFFFFFF), true, "blackdefense", "blackcircle_bmp"},
    /* 40 */ {Rgb(0x808080), Rgb(0xFFFFFF), true, "graydefense", "greycircle_bmp"},
    /* 41 */ {Rgb(0x000000), Rgb(0xFFFFFF), false, "ballistic", "damage_ballistic"},
    /* 42 */ {Rgb(0x000000), Rgb(0xFFFFFF), false, "energy", "damage_energy"},
    /* 43 */ {Rgb(0x000000), Rgb(0xFFFFFF), false, "handtohand", "damage_melee"},
    /* 44 */ {Rgb(0x000000), Rgb(0xFFFFFF), false, "artillery", "Artillery"},
}}};

// A field's index ties this table to FigureFieldCaptions, so a new field goes into both at the
// same place and raises FigureFieldCount. A missing row is not caught by the compiler: the last
// entry would just be empty.
constexpr TConstTable<std::string_view, FigureFieldCount> FigureFieldNames{{
    /*  0 */ "count",
    /*  1 */ "trade",
    /*  2 */ "want",
    /*  3 */ "num",
    /*  4 */ "name",
    /*  5 */ "pilot",
    /*  6 */ "rank",
    /*  7 */ "faction",
    /*  8 */ "sculpt",
    /*  9 */ "sculptcount",
    /* 10 */ "life",
    /* 11 */ "points",
    /* 12 */ "move",
    /* 13 */ "speed",
    /* 14 */ "attack",
    /* 15 */ "defense",
    /* 16 */ "damage",
    /* 17 */ "targets",
    /* 18 */ "rangemin",
    /* 19 */ "rangemax",
    /* 20 */ "primarytargets",
    /* 21 */ "primaryrangemin",
    /* 22 */ "primaryrangemax",
    /* 23 */ "secondarytargets",
    /* 24 */ "secondaryrangemin",
    /* 25 */ "secondaryrangemax",
    /* 26 */ "vents",
    /* 27 */ "safeheat",
    /* 28 */ "rarity",
    /* 29 */ "repairclicks",
    /* 30 */ "clickstorepair",
    /* 31 */ "release",
    /* 32 */ "abilities",
    /* 33 */ "mount",
    /* 34 */ "arc",
    /* 35 */ "artilleryrange",
    /* 36 */ "artilleryattack",
    /* 37 */ "artillerydamage",
    /* 38 */ "artillerytarget",
    /* 39 */ "artilleryblast",
    /* 40 */ "artillerydial",
    /* 41 */ "artillerymiss1",
    /* 42 */ "artillerymiss2",
    /* 43 */ "artillerymiss3",
    /* 44 */ "capacity",
}};

// Captions cannot be worked out from the names: field 29 is "repairclicks" but shown as "Repair
// Ticks", and field 33 is "mount" but shown as "Move Type".
constexpr TConstTable<std::string_view, FigureFieldCount> FigureFieldCaptions{{
    /*  0 */ "Count",
    /*  1 */ "Trade",
    /*  2 */ "Want",
    /*  3 */ "Number",
    /*  4 */ "Name",
    /*  5 */ "Pilot",
    /*  6 */ "Rank",
    /*  7 */ "Faction",
    /*  8 */ "Sculpt",
    /*  9 */ "Sculpts",
    /* 10 */ "Life",
    /* 11 */ "Points",
    /* 12 */ "Move",
    /* 13 */ "Speed",
    /* 14 */ "Attack",
    /* 15 */ "Defense",
    /* 16 */ "Damage",
    /* 17 */ "Targets",
    /* 18 */ "Min Rng",
    /* 19 */ "Max Rng",
    /* 20 */ "Primary Targets",
    /* 21 */ "Primary Range Min",
    /* 22 */ "Primary Range Max",
    /* 23 */ "Secondary Targets",
    /* 24 */ "Secondary Range Min",
    /* 25 */ "Secondary Range Max",
    /* 26 */ "Vents",
    /* 27 */ "Safe Heat",
    /* 28 */ "Rarity",
    /* 29 */ "Repair Ticks",
    /* 30 */ "Clx To Repair",
    /* 31 */ "Release",
    /* 32 */ "Abilities",
    /* 33 */ "Move Type",
    /* 34 */ "Arc",
    /* 35 */ "Artillery Range",
    /* 36 */ "Artillery Attack",
    /* 37 */ "Artillery Damage",
    /* 38 */ "Artillery Target",
    /* 39 */ "Artillery Blast",
    /* 40 */ "Artillery Dial",
    /* 41 */ "Artillery Miss 1",
    /* 42 */ "Artillery Miss 2",
    /* 43 */ "Artillery Miss 3",
    /* 44 */ "Capacity",
}};

// Rank 4 is never named in the figure data file; the rarity "LE" gives it.
constexpr TConstTable<std::string_view, RankCount> RankNames{{
    "Green",
    "Veteran",
    "Elite",
    "Unique",
    "LE Unique",
}};

constexpr TConstTable<std::string_view, ReleaseCount> ReleaseNames{{
    "Emberfall",
    "Ashvane",
    "Skyrend",
    "Morrowgate",
}};

// The first and last rows must stay at 0 and 5, the values of MountFoot and MountMech, and
// TGame::GetMountBitmapName lists its bitmaps in this same order.
constexpr TConstTable<std::string_view, MountCount> MountNames{{
    "Foot",
    "InfantryHover",
    "Hover",
    "Wheeled",
    "Tracked",
    "Mech",
}};

// The short-string widths the figure record and the files rely on.
static_assert(FitsWidth(StatNames, 20) && FitsWidth(StatCaptions, 20));
static_assert(FitsWidth(FigureFieldNames, 20) && FitsWidth(FigureFieldCaptions, 20));
static_assert(FitsWidth(RankNames, 20) && FitsWidth(ReleaseNames, 20) && FitsWidth(MountNames, 20));
static_assert(std::all_of(StatMarks.begin(), StatMarks.end(), [](const TStatMarkDetail& m) {
    return m.Name.size() <= 25 && m.BitmapName.size() <= 25;
}));

// ---------------------------------------------------------------------------

namespace {

// The names of one table in the order of the list comparison, sorted once.
// Names equal under that comparison lie side by side, so the names a text
// equals are one run found by binary search: a few comparisons per text
// instead of one per name, with the same answer.
class TCollatedNames {
  public:
    // Text is a view, so its characters must outlive the object; the tables used here are
    // constants that live as long as the program. Ordinal keeps the name's index from before the
    // sort, the link back to the source table.
    struct TName {
        std::string_view Text;
        int Ordinal;
    };

    template <class NameAt> TCollatedNames(int count, NameAt nameAt) {
        m_names.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            m_names.push_back({nameAt(i), i});
        // Lower-cased byte order is nearly always the collation order already:
        // checking that costs one comparison per name, a sort many more.
        std::sort(m_names.begin(), m_names.end(),
                  [](const TName& a, const TName& b) { return LowerLess(a.Text, b.Text); });
        // If the cheap order turns out wrong, the names are sorted again by CompareText itself,
        // because the binary search needs exactly the order it compares by.
        if (!CheckOrder()) {
            std::stable_sort(m_names.begin(), m_names.end(), [](const TName& a, const TName& b) {
                return CompareText(a.Text, b.Text) < 0;
            });
            // The first check stopped at the pair out of order, so what it noted about equal names
            // is incomplete. This run is made for m_unambiguous, and its result is not needed.
            CheckOrder();
        }
    }

    // Calls include(ordinal) for every name that compares equal to the text.
    template <class Include> void ForEachEqual(std::string_view text, Include include) const {
        // lower_bound finds the first name not below the text, and the loop then walks the run of
        // equals. With "bolt", "Bolt" and "cat" stored and "BOLT" asked for, it starts at the
        // first, reports two ordinals and stops at "cat". A text that equals no name reports
        // nothing.
        auto at = std::lower_bound(
            m_names.begin(), m_names.end(), text,
            [](const TName& e, std::string_view t) { return CompareText(e.Text, t) < 0; });
        for (; at != m_names.end() && CompareText(at->Text, text) == 0; ++at)
            include(at->Ordinal);
    }

    // Calls include(ordinal) for every name that an entry of the comma text equals.
    template <class Include> void ForEachNamed(const std::string& text, Include include) const {
        // The string list does the splitting, so separators and quoting are those of its comma
        // text. Entries that match no name are passed over without an error, and a repeated entry
        // reports its ordinals again, which leaves a set unchanged.
        auto list = NewStringList();
        list->SetCommaText(text);
        for (int32_t i = 0, n = list->Count(); i < n; ++i)
            ForEachEqual(list->GetItem(i), include);
    }

    const std::vector<TName>& Sorted() const { return m_names; }
    // Whether names that compare equal are always the same bytes: then every
    // sort of some of the names gives one and the same sequence of texts.
    bool Unambiguous() const { return m_unambiguous; }

  private:
    // Whether the names are in collation order; notes on the way whether two
    // neighbours compare equal without being the same bytes.
    bool CheckOrder() {
        // Reset because the constructor may run this twice. Comparing neighbours is enough, as
        // equal names are adjacent in sorted order. After a false result the flag covers just the
        // pairs seen so far, so it has meaning only after true.
        m_unambiguous = true;
        for (size_t i = 1; i < m_names.size(); ++i) {
            int c = CompareText(m_names[i - 1].Text, m_names[i].Text);
            if (c > 0)
                return false;
            if (c == 0 && m_names[i - 1].Text != m_names[i].Text)
                m_unambiguous = false;
        }
        return true;
    }

    static bool LowerLess(std::string_view a, std::string_view b) {
        auto lower = [](char c) {
            // Only A to Z are folded. The unsigned cast makes bytes from 128 up sort after the
            // ASCII letters, where a signed char would put them first; 'B' becomes 98, between 'a'
            // and 'c'.
            return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        };
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char x, char y) { return lower(x) < lower(y); });
    }

    std::vector<TName> m_names;
    bool m_unambiguous = true;
};

} // namespace

std::string SimpleAbilitiesToText(const TSimpleStatAbilitiesSet& abilities) {
    // The sorted table is built on the first call and kept, so the sorting is paid for once. If
    // several threads arrive together, the language lets one build it while the others wait.
    static const TCollatedNames captions(
        StatAbilitiesSimpleCount, [](int i) { return StatAbilitiesSimpleDetails[i].Caption; });
    std::string out;
    // Walking the sorted captions and picking the set's members gives the joined text without a
    // sort per call. This holds only if equal captions are the same bytes: were "Jam" and "JAM"
    // both present, their order would depend on the list's own sort, so the slower path below is
    // taken.
    if (captions.Unambiguous()) {
        // The set's captions in the order sorting them would give.
        for (const TCollatedNames::TName& caption : captions.Sorted()) {
            if (!abilities.ContainsOrdinal(caption.Ordinal))
                continue;
            if (!out.empty())
                out += ", ";
            out += caption.Text;
        }
        return out;
    }
    auto list = NewStringList();
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i)
        if (abilities.ContainsOrdinal(i))
            list->Add(std::string(StatAbilitiesSimpleDetails[i].Caption));
    list->Sort();
    for (int i = 0; i < list->Count(); ++i) {
        if (i > 0)
            out += ", ";
        out += list->GetItem(i);
    }
    return out;
}

TSimpleStatAbilitiesSet SimpleAbilitiesFromText(const std::string& text) {
    static const TCollatedNames ids(StatAbilitiesSimpleCount,
                                    [](int i) { return StatAbilitiesSimpleDetails[i].Id; });
    TSimpleStatAbilitiesSet out;
    ids.ForEachNamed(text, [&](int ordinal) { out.IncludeOrdinal(ordinal); });
    return out;
}

TExhaustiveStatAbilitiesSet ExhaustiveAbilitiesFromText(const std::string& text) {
    static const TCollatedNames tokens(StatAbilitiesExhaustiveCount, [](int i) {
        return StatAbilitiesExhaustiveDetails[i].Token;
    });
    TExhaustiveStatAbilitiesSet out;
    tokens.ForEachNamed(text, [&](int ordinal) { out.IncludeOrdinal(ordinal); });
    return out;
}

std::uint8_t RankFromText(const std::string& text) {
    // "elite" gives 2, and a word that is no rank gives 3. The caller cannot tell such a fallback
    // from a real "Unique", and the empty text ends there too.
    for (int i = 0; i < RankCount; ++i)
        if (SameTextAscii(text, RankNames[i]))
            return static_cast<std::uint8_t>(i);
    return RankUnique;
}

std::uint8_t MountFromText(const std::string& text) {
    // "hover" gives 2 and "InfantryHover" gives 1. An unknown mount comes back as 0 and so looks
    // the same as a real "Foot".
    for (int i = 0; i < MountCount; ++i)
        if (SameTextAscii(text, MountNames[i]))
            return static_cast<std::uint8_t>(i);
    return MountFoot;
}

// Blanks belong to the name: the figure record passes the value wrapped in
// double quotes, so "St. Orran's Watch" arrives whole.
TFactionSet FactionsFromText(const std::string& text) {
    // Only a text of no characters at all means every faction. A text made of separators, such as
    // a pair of double quotes, passes this test, finds no name and gives the empty set.
    if (text.empty())
        return AllFactions;
    TFactionSet out = 0;
    std::string name;
    auto flush = [&] {
        if (name.empty())
            return;
        // A match sets the bit of its index, so factions 0 and 2 together give 1 | 4 = 5. A name
        // that matches no table row is dropped without an error.
        for (int i = 0; i < FactionCount; ++i)
            if (SameTextAscii(name, FactionNames[i]))
                out |= static_cast<TFactionSet>(1u << i);
        name.clear();
    };
    for (char c : text) {
        if (c == '"' || c == ',')
            flush();
        else
            name += c;
    }
    // An unquoted text has no separator after its last name, which is therefore still pending
    // here: for A,B the loop has looked up just A.
    flush();
    return out;
}

std::string FactionsToText(TFactionSet factions) {
    auto list = NewStringList();
    for (int i = 0; i < FactionCount; ++i)
        if (factions & (1u << i))
            list->Add(std::string(FactionNames[i]));
    // The empty set gets a word of its own, since FactionsFromText reads an empty text as every
    // faction.
    if (list->Count() == 0)
        return "nil";
    return list->GetCommaText();
}

std::string MakeFileName(const std::string& text) {
    constexpr std::string_view forbidden = "\"*./:<>?\\|";
    std::string out;
    for (char c : text) {
        auto code = static_cast<unsigned char>(c);
        // Bytes outside 32 to 126 are dropped, which removes non-ASCII UTF-8 letters whole. Dots
        // go as well, so the text must come without its extension: "Red.xml" would become
        // "Redxml.xml". Different texts can end at the same file, as "A/B" and "AB" do.
        if (code >= 32 && code <= 126 && forbidden.find(c) == std::string_view::npos)
            out += c;
    }
    // Only blanks can be left at the ends now that control characters are gone.
    auto first = out.find_first_not_of(' ');
    // A text with nothing left gives the bare name ".xml". Otherwise the ends are cut: in "  ab "
    // the first kept position is 2 and the last 3, so the length is 3 - 2 + 1 = 2.
    if (first == std::string::npos)
        out.clear();
    else
        out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    // With every "." removed there is no extension to replace.
    return out + ".xml";
}

std::string OffsetFigureNumber(const std::string& number, int offset) {
    // An empty number has no numeric part either, and is left as it is.
    if (number.empty())
        return number;
    // "V010b" splits into "V", "010" and "b". substr allows a start equal to the length, so a lone
    // letter gives empty digits and is returned unchanged below; an empty number would throw here,
    // which is why it has already been returned.
    std::string_view digits = std::string_view(number).substr(1, 3);
    std::string_view suffix = number.size() > 4 ? std::string_view(number).substr(4) : "";
    int value = 0;
    if (!TryParseInt(digits, value))
        return number;
    int sum = CheckedAdd(value, offset);
    std::string out(1, number[0]);
    // The two tests together pad to three digits: 7 gets two zeros and 42 gets one. "V010b" with
    // an offset of 5 is put together from "V", "0", "15" and "b" as "V015b", and the short "D5"
    // with an offset of 1 comes out as "D006".
    if (sum < 100)
        out += '0';
    if (sum < 10)
        out += '0';
    out += std::to_string(sum);
    out += suffix;
    return out;
}

} // namespace diradev
