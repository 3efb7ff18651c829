// The text forms of ability sets and faction sets, which go through the
// string list's comma text, sort and case-insensitive search.
#include "game/brconsts.h"
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace diradev {
namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string UpperButI(std::string_view s) {
    std::string out = Upper(s);
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == 'i')
            out[i] = 'i';
    return out;
}

TEST(SimpleAbilitiesFromText, ReadsCommaAndBlankSeparatedIds) {
    struct TCase {
        const char* Text;
        TSimpleStatAbilitiesSet Expected;
    };
    const TCase cases[] = {
        {"ballistic,energy", {saBallistic, saEnergy}},
        {"Ballistic melee", {saBallistic, saMelee}},
        {"", {}},
        {"  ballistic , energy  ", {saBallistic, saEnergy}},
        {"energy,energy,ENERGY", {saEnergy}},
        {"jumpjets,nosuchthing,,", {saJumpJets}},
        // Case is ignored by the user's locale; no capital I, whose lower case
        // differs between locales.
        {"ammunitionjam,AVOidSHUTDOWN", {saAmmunitionJam, saAvoidShutdown}},
        // The Id, not the member name or the caption.
        {"streakmissiles,\"Jump Jets\",reflectivearmor", {saReflective}},
        {"\"pulse\"", {saPulse}},
        // An unclosed quote loses the field's last character.
        {"\"pulse", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimpleAbilitiesFromText(c.Text), c.Expected) << '"' << c.Text << '"';
}

// The search ignores case as the list comparison of the user's locale does:
// every Id in capitals but "i" is found in any locale, the Id wholly in
// capitals wherever the comparison takes it for the same text (in a Turkish
// locale "I" is the capital of the dotless i, not of "i").
TEST(SimpleAbilitiesFromText, FindsEveryIdInAnyCase) {
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i) {
        TSimpleStatAbilitiesSet one;
        one.IncludeOrdinal(i);
        std::string id(StatAbilitiesSimpleDetails[i].Id);
        EXPECT_EQ(SimpleAbilitiesFromText(id), one) << id;
        EXPECT_EQ(SimpleAbilitiesFromText(UpperButI(id)), one) << id;
        const std::string upper = Upper(id);
        EXPECT_EQ(SimpleAbilitiesFromText(upper),
                  CompareText(upper, id) == 0 ? one : TSimpleStatAbilitiesSet{})
            << id;
    }
}

TEST(SimpleAbilitiesToText, JoinsSortedCaptions) {
    struct TCase {
        TSimpleStatAbilitiesSet Set;
        const char* Text;
    };
    const TCase cases[] = {
        {{saMelee, saBallistic, saJumpJets}, "Ballistic, Jump Jets, Melee"},
        {{}, ""},
        {{saHeavy}, "Heavy Armor"},
        {{saRepairClick, saRepair}, "Repair, Repair Click"},
        {{saAvoidAmmunitionExplosionCritical, saAvoidAmmunitionExplosion, saAgility},
         "Agility, Avoid Ammo Explosion, Avoid Ammo Explosion: Critical"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimpleAbilitiesToText(c.Set), c.Text);
}

// Every caption appears once when all abilities are set.
TEST(SimpleAbilitiesToText, ListsEveryMemberOnce) {
    TSimpleStatAbilitiesSet all;
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i)
        all.IncludeOrdinal(i);
    std::string text = SimpleAbilitiesToText(all);
    for (const auto& d : StatAbilitiesSimpleDetails) {
        std::string item = std::string(d.Caption);
        bool found = text == item || text.starts_with(item + ", ") || text.ends_with(", " + item) ||
                     text.find(", " + item + ", ") != text.npos;
        EXPECT_TRUE(found) << d.Caption;
    }
    int separators = 0;
    for (std::size_t p = text.find(", "); p != text.npos; p = text.find(", ", p + 2))
        ++separators;
    EXPECT_EQ(separators, StatAbilitiesSimpleCount - 1);
}

TEST(ExhaustiveAbilitiesFromText, ReadsTokens) {
    struct TCase {
        const char* Text;
        TExhaustiveStatAbilitiesSet Expected;
    };
    const TCase cases[] = {
        {"saexprimarymelee,saexsecondaryballistic", {saexPrimaryMelee, saexSecondaryBallistic}},
        {"", {}},
        {"repairclick saexAvoidShutdownCritical", {saexRepairClick, saexAvoidShutdownCritical}},
        {"saexprimarymelee,melee,saexRepairClick", {saexPrimaryMelee}},
        {"SAEXJUMPJETSSiNGLESHOT,", {saexJumpJetsSingleShot}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExhaustiveAbilitiesFromText(c.Text), c.Expected) << '"' << c.Text << '"';
    auto set = ExhaustiveAbilitiesFromText("saexprimarymelee,saexsecondaryballistic");
    EXPECT_TRUE(set.ContainsOrdinal(37));
    EXPECT_TRUE(set.ContainsOrdinal(62));
}

TEST(ExhaustiveAbilitiesFromText, FindsEveryToken) {
    for (int i = 0; i < StatAbilitiesExhaustiveCount; ++i) {
        TExhaustiveStatAbilitiesSet one;
        one.IncludeOrdinal(i);
        EXPECT_EQ(ExhaustiveAbilitiesFromText(std::string(StatAbilitiesExhaustiveDetails[i].Token)),
                  one)
            << StatAbilitiesExhaustiveDetails[i].Token;
    }
}

TEST(FactionsFromText, ReadsQuotedAndCommaSeparatedNames) {
    struct TCase {
        const char* Text;
        TFactionSet Expected;
    };
    const TCase cases[] = {
        {"\"Crimson Vow\"", 0x02},
        {"\"St. Orran's Watch\"", 0x80},
        {"Ashen Throne,Mercenary", 0x11},
        {"\"ashen throne\",\"TIDEWATER DOMINION\"", 0x41},
        {"\"Nobody's Army\"", 0x00},
        {"", AllFactions},
        {"\"\"", 0x00},
        // A blank after a comma belongs to the next name, which then matches nothing.
        {"Crimson Vow, Mercenary", 0x02},
        {"Mercenary,Mercenary", 0x10},
        {"\"Sky-Reach Syndicate\"\"Verdant Compact\"", 0x24},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FactionsFromText(c.Text), c.Expected) << c.Text;
}

// Arbitrary bytes never fail: they simply name nothing.
TEST(TextForms, ArbitraryBytesNameNothing) {
    const std::string inputs[] = {std::string("\0ballistic", 10), "\xff\xfe,\x80", "\"\"\"", ",,,",
                                  std::string(5000, ',') + "melee"};
    for (const auto& text : inputs) {
        EXPECT_NO_THROW(SimpleAbilitiesFromText(text));
        EXPECT_NO_THROW(ExhaustiveAbilitiesFromText(text));
        EXPECT_NO_THROW(FactionsFromText(text));
    }
    EXPECT_EQ(SimpleAbilitiesFromText(std::string(5000, ',') + "melee"),
              TSimpleStatAbilitiesSet{saMelee});
    EXPECT_EQ(FactionsFromText("\xff\xfe,\x80"), 0);
}

TEST(FactionsToText, WritesCommaTextOrNil) {
    EXPECT_EQ(FactionsToText(0), "nil");
    EXPECT_EQ(FactionsToText(0x10), "Mercenary");
    EXPECT_EQ(FactionsToText(0x12), "\"Crimson Vow\",Mercenary");
    EXPECT_EQ(FactionsToText(AllFactions),
              "\"Ashen Throne\",\"Crimson Vow\",\"Verdant Compact\",\"Obsidian League\","
              "Mercenary,\"Sky-Reach Syndicate\",\"Tidewater Dominion\",\"St. Orran's Watch\"");
}

// What FactionsToText writes, FactionsFromText reads back, for every set;
// "nil" names no faction.
TEST(FactionsToText, RoundTripsEverySet) {
    for (int set = 0; set < 256; ++set)
        EXPECT_EQ(FactionsFromText(FactionsToText(static_cast<TFactionSet>(set))), set) << set;
}

} // namespace
} // namespace diradev
