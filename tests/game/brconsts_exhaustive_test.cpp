// The exhaustive abilities follow fixed rules: each entry is derived here from
// its member name and the simple-ability and mark tables, so a slip in either
// the rules' application or the table shows up as a mismatch.
#include "game/brconsts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace diradev {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StripPrefix(std::string& s, std::string_view prefix) {
    if (!s.starts_with(prefix))
        return false;
    s.erase(0, prefix.size());
    return true;
}

bool StripSuffix(std::string& s, std::string_view suffix) {
    if (!s.ends_with(suffix))
        return false;
    s.erase(s.size() - suffix.size());
    return true;
}

int SimpleOrdinalOf(const std::string& name) {
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i)
        if (StatAbilitiesSimpleNames[i] == name)
            return i;
    return -1;
}

enum class TKind { RepairClick, Attack, Weapon, Speed, Defense, WeaponHeat, EngineHeat };

// The groups of the simple enumeration as the vocabulary describes them.
TKind KindOf(TStatAbilitiesSimple a) {
    if (a == saRepairClick)
        return TKind::RepairClick;
    if (a >= saRepair && a <= saCommand)
        return TKind::Attack;
    if (a >= saBallistic && a <= saBrawling && a != saArtillery)
        return TKind::Weapon;
    if (a >= saCamouflage && a <= saInfiltrate)
        return TKind::Speed;
    if (a >= saDecoy && a <= saHeavy)
        return TKind::Defense;
    if (a >= saAmmunitionJam && a <= saAvoidHeatSinkOverloadCritical)
        return TKind::WeaponHeat;
    if (a >= saEngineOverheat)
        return TKind::EngineHeat;
    ADD_FAILURE() << "no exhaustive form expected for " << StatAbilitiesSimpleNames[a];
    return TKind::RepairClick;
}

// The mark groups: attack 1..10, damage 11..19, speed 20..30, defense 31..40.
int MarkGroup(int mark) {
    if (mark >= 1 && mark <= 10)
        return 1;
    if (mark >= 11 && mark <= 19)
        return 2;
    if (mark >= 20 && mark <= 30)
        return 3;
    if (mark >= 31 && mark <= 40)
        return 4;
    return 0;
}

// The circle of the same colour in the same group, found through the marks table.
int CircleOf(int square) {
    for (int m = 0; m < StatMarkCount; ++m)
        if (MarkGroup(m) == MarkGroup(square) && StatMarks[m].Circle &&
            StatMarks[m].Name == StatMarks[square].Name)
            return m;
    return -1;
}

struct TDerived {
    std::string Token;
    int Row;
    int Mark;
    int Ability;
};

TDerived Derive(int ordinal) {
    std::string rest(StatAbilitiesExhaustiveNames[ordinal]);
    EXPECT_TRUE(StripPrefix(rest, "saex")) << rest;
    TDerived d;
    d.Token = ordinal == 0 ? "repairclick" : "saex" + Lower(rest);

    bool single = StripSuffix(rest, "SingleShot");
    int weapon = StripPrefix(rest, "Primary") ? 1 : StripPrefix(rest, "Secondary") ? 2 : 0;
    d.Ability = SimpleOrdinalOf("sa" + rest);
    if (d.Ability < 0) {
        ADD_FAILURE() << "no simple ability for " << StatAbilitiesExhaustiveNames[ordinal];
        return d;
    }
    auto ability = static_cast<TStatAbilitiesSimple>(d.Ability);
    TKind kind = KindOf(ability);
    bool perWeapon = kind == TKind::Weapon || kind == TKind::WeaponHeat;
    EXPECT_EQ(perWeapon, weapon != 0) << StatAbilitiesExhaustiveNames[ordinal];

    switch (kind) {
    case TKind::RepairClick:
        d.Row = 0;
        break;
    case TKind::Attack:
        d.Row = 2;
        break;
    case TKind::Weapon:
        d.Row = weapon == 1 ? 4 : 5;
        break;
    case TKind::Speed:
        d.Row = 1;
        break;
    case TKind::Defense:
        d.Row = 3;
        break;
    case TKind::WeaponHeat:
        d.Row = weapon == 1 ? 6 : 7;
        break;
    case TKind::EngineHeat:
        d.Row = 8;
        break;
    }

    d.Mark = StatAbilitiesSimpleDetails[ability].Mark;
    if (single)
        d.Mark = CircleOf(d.Mark);
    if (ability == saEngineOverheat)
        d.Mark = 14;
    else if (ability == saAvoidShutdown)
        d.Mark = 13;
    else if (ability == saAvoidShutdownCritical)
        d.Mark = 11;
    return d;
}

TEST(ExhaustiveAbilities, EveryEntryFollowsTheRules) {
    for (int j = 0; j < StatAbilitiesExhaustiveCount; ++j) {
        SCOPED_TRACE(std::string(StatAbilitiesExhaustiveNames[j]));
        const auto& e = StatAbilitiesExhaustiveDetails[j];
        TDerived d = Derive(j);
        EXPECT_EQ(e.Token, d.Token);
        EXPECT_EQ(int{e.Row}, d.Row);
        EXPECT_EQ(int{e.Mark}, d.Mark);
        EXPECT_EQ(int{e.Ability}, d.Ability);
        EXPECT_EQ(int{e.Spare}, 0);
    }
}

// The rows also follow the ordinal ranges, independently of the names.
TEST(ExhaustiveAbilities, RowsFollowTheOrdinalRanges) {
    struct TRange {
        int First, Last, Row;
    };
    const TRange ranges[] = {{0, 0, 0},   {1, 10, 2},  {11, 37, 4}, {38, 64, 5}, {65, 74, 1},
                             {75, 84, 3}, {85, 90, 6}, {91, 96, 7}, {97, 99, 8}};
    int covered = 0;
    for (const auto& r : ranges)
        for (int j = r.First; j <= r.Last; ++j, ++covered)
            EXPECT_EQ(StatAbilitiesExhaustiveDetails[j].Row, r.Row) << "ordinal " << j;
    EXPECT_EQ(covered, StatAbilitiesExhaustiveCount);
}

// The single-use marks, written out as the pairs the rules name, agree with
// what the marks table gives.
TEST(ExhaustiveAbilities, CircleMarksPairWithTheirSquares) {
    const std::pair<int, int> pairs[] = {{1, 6},   {2, 7},   {3, 8},   {4, 9},   {5, 10},
                                         {11, 16}, {12, 17}, {14, 18}, {15, 19}, {20, 26},
                                         {21, 27}, {22, 28}, {23, 29}, {24, 30}, {31, 36},
                                         {32, 37}, {33, 38}, {34, 39}, {35, 40}};
    for (auto [square, circle] : pairs)
        EXPECT_EQ(CircleOf(square), circle) << "square " << square;
    // No yellow circle exists.
    EXPECT_EQ(CircleOf(13), -1);
    EXPECT_EQ(CircleOf(25), -1);
}

TEST(ExhaustiveAbilities, EngineHeatMembersBorrowTheDamageSquares) {
    EXPECT_EQ(StatAbilitiesSimpleDetails[saEngineOverheat].Mark, 23);
    EXPECT_EQ(StatAbilitiesSimpleDetails[saAvoidShutdown].Mark, 25);
    EXPECT_EQ(StatAbilitiesSimpleDetails[saAvoidShutdownCritical].Mark, 21);
    EXPECT_EQ(StatAbilitiesExhaustiveDetails[saexEngineOverheat].Mark, 14);
    EXPECT_EQ(StatAbilitiesExhaustiveDetails[saexAvoidShutdown].Mark, 13);
    EXPECT_EQ(StatAbilitiesExhaustiveDetails[saexAvoidShutdownCritical].Mark, 11);
}

// Tokens are looked up ignoring case, so two that differ only in case would
// shadow each other.
TEST(ExhaustiveAbilities, TokensAreDistinctIgnoringCase) {
    std::set<std::string> seen;
    for (const auto& e : StatAbilitiesExhaustiveDetails)
        EXPECT_TRUE(seen.insert(Lower(e.Token)).second) << e.Token;
}

// Every simple ability but artillery has at least one exhaustive form, so a
// click can carry it.
TEST(ExhaustiveAbilities, CoverEverySimpleAbilityButArtillery) {
    std::set<int> covered;
    for (const auto& e : StatAbilitiesExhaustiveDetails)
        covered.insert(e.Ability);
    for (int a = 0; a < StatAbilitiesSimpleCount; ++a)
        EXPECT_EQ(covered.count(a), a == saArtillery ? 0u : 1u) << StatAbilitiesSimpleNames[a];
}

} // namespace
} // namespace diradev
