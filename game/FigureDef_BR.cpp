/*
 * Builds the game's own figure: it reads the dial click by click, applies the rules for mechs and
 * other mounts, and turns the result into summary fields, captions, icons and paintable cells.
 * Create lets the base read the element first, then adds mount, dial and artillery, and ends with
 * Recalculate. ClickExhaustive runs parallel to the base's ClickStats and ClickAbilities, and
 * Recalculate indexes the three together, so a click must be added to or removed from all of them.
 * GetDialCell relies on the end markers that Create and GetStatValue supply.
 */
#include "game/FigureDef_BR.h"

#include "core/AsciiText.h"
#include "core/Checked.h"
#include "core/Exception.h"
#include "core/IntText.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureValues.h"

#include <algorithm>
#include <array>
#include <limits>

namespace diradev {

namespace {

// Slots of a `stats` element: the nine dial values, then the 100 exhaustive tokens.
constexpr int TokenSlot0 = StatCount;
constexpr int StatsSlotCount = StatCount + StatAbilitiesExhaustiveCount;

const TValueNames& StatsValueNames() {
    static const TValueNames names = [] {
        TValueNames n;
        for (int i = 0; i < StatCount; ++i)
            n.Add(StatNames[i], i);
        for (int j = 0; j < StatAbilitiesExhaustiveCount; ++j)
            n.Add(StatAbilitiesExhaustiveDetails[j].Token, TokenSlot0 + j);
        return n;
    }();
    return names;
}

// The exhaustive ordinals that mark each dial row, in ordinal order.
const std::array<std::vector<int>, StatCount>& OrdinalsByRow() {
    // Ordinals go in ascending, and GetDialCell depends on it: where a cell has several marks, the
    // highest ordinal decides.
    static const std::array<std::vector<int>, StatCount> rows = [] {
        std::array<std::vector<int>, StatCount> r;
        for (int j = 0; j < StatAbilitiesExhaustiveCount; ++j)
            r[CheckedIndex(StatAbilitiesExhaustiveDetails[j].Row, StatCount)].push_back(j);
        return r;
    }();
    return rows;
}

bool IsMarker(int32_t v) {
    return IsStatMarker(v);
}

// A target or range field of a mech: a text that is no 32-bit number (a
// number beyond 32 bits included) gives the fallback, never a wrapped value.
int32_t MechValue(const std::string& text, int32_t fallback) {
    return StrToIntDef(text, fallback);
}

// Speed-row icons by mount, for a figure asked without a game.
const char* const MountIcons[] = {"speed_foot",    "speed_hover",   "speed_hover",
                                  "speed_wheeled", "speed_tracked", "speed_mech"};

} // namespace

RefPtr<IFigure> TFigureBR::CreateFromElement(TtavXMLNode* element) {
    RefPtr<TFigureBR> figure = MakeRef<TFigureBR>();
    figure->Create(element);
    return figure;
}

// The steps build on each other: the mount comes from a field the base has read, the mech rules
// need the finished dial, and the last Recalculate must see the artillery ability and all clicks.
void TFigureBR::Create(TtavXMLNode* element) {
    TFigure::Create(element);
    static TTextMemo<TExhaustiveStatAbilitiesSet> exhaustiveMemo;
    static TTextMemo<uint8_t> mountMemo;
    FixedExhaustive = exhaustiveMemo.Get(element->GetChildValue("exfixedabilities").AsString(),
                                         ExhaustiveAbilitiesFromText);
    Mount = mountMemo.Get(Fields[33], MountFromText);
    ReadDial(element);
    if (const TtavXMLNode* artillery = element->FindChild("artillery"))
        ReadArtillery(*artillery);
    if (Mount == MountMech) {
        // The heat rows end at the first click without a value in row 6: with values on clicks 0
        // to 3 only, click 4 gets the end marker in rows 6 to 8 and is painted as Shutdown. Later
        // clicks stay as read.
        for (TClickStats& click : ClickStats) {
            if (click[6] == StatNoValue) {
                click[6] = click[7] = click[8] = StatEndOfDial;
                break;
            }
        }
    } else {
        Fields[26].clear();
    }
    if (Fields[28] == "LE") {
        Fields[28] = "7";
        Rank = RankLEUnique;
    }
    if (Mount == MountMech) {
        try {
            ApplyMechRules();
        } catch (const std::exception&) {
            throw Exception("Invalid data for " + Fields[4]);
        }
    } else {
        Fields[17] = Fields[20];
        Fields[18] = Fields[21];
        Fields[19] = Fields[22];
    }
    // The mercenary bit stands for having no faction, so colour and title lookups find one.
    if (Factions == 0)
        Factions = static_cast<TFactionSet>(1u << FactionMercenary);
    Recalculate();
}

void TFigureBR::ReadDial(TtavXMLNode* element) {
    const TValueNames& names = StatsValueNames();
    int32_t repairMarks = 0;
    int32_t clicksBeforeRepairMark = 0;
    size_t clicks = 0;
    for (size_t c = 0, n = element->ChildCount(); c < n; ++c)
        clicks += element->Child(c)->NameView() == "stats";
    ClickStats.reserve(ClickStats.size() + clicks);
    ClickExhaustive.reserve(ClickExhaustive.size() + clicks);
    ClickAbilities.reserve(ClickAbilities.size() + clicks);
    for (size_t c = 0, n = element->ChildCount(); c < n; ++c) {
        const TtavXMLNode* stats = element->Child(c);
        if (stats->NameView() != "stats")
            continue;
        TClickStats click;
        // A value that is absent or no number keeps the marker, so it cannot be mistaken for a 0
        // on the dial.
        click.fill(StatNoValue);
        TExhaustiveStatAbilitiesSet exhaustive;
        TSimpleStatAbilitiesSet simple;
        VisitValues<StatsSlotCount>(stats, names, [&](int slot, std::string_view value) {
            if (slot < StatCount) {
                int32_t v;
                if (TryStrToInt(value, v))
                    click[static_cast<size_t>(slot)] = v;
            } else if (!value.empty()) {
                int j = slot - TokenSlot0;
                exhaustive.IncludeOrdinal(j);
                simple.Include(StatAbilitiesExhaustiveDetails[j].Ability);
            }
        });
        ClickStats.push_back(click);
        ClickExhaustive.push_back(exhaustive);
        ClickAbilities.push_back(simple);
        if (simple.Contains(saRepairClick))
            repairMarks = CheckedAdd(repairMarks, 1);
        // Counts the clicks ahead of the first repair mark, the marked one excluded: marks on
        // clicks 2 and 4 give 2 marks and 2 clicks before. Without a mark it counts the whole
        // dial, and with one on click 0 field 30 stays as read.
        if (repairMarks == 0)
            clicksBeforeRepairMark = CheckedAdd(clicksBeforeRepairMark, 1);
    }
    Fields[29] = std::to_string(repairMarks);
    if (clicksBeforeRepairMark > 0)
        Fields[30] = std::to_string(clicksBeforeRepairMark);
}

// Three range bands of the miss table; further rows are not kept.
void TFigureBR::ReadArtillery(const TtavXMLNode& artillery) {
    // The ability is set before the test for rows, so an empty artillery element still gives it.
    FixedAbilities.Include(saArtillery);
    if (artillery.ChildCount() == 0)
        return;
    // The first child names the rows; children with another name are skipped and use up no band.
    std::string_view rowName = artillery.Child(0)->NameView();
    int k = 0;
    for (size_t i = 0, n = artillery.ChildCount(); i < n && k < 3; ++i) {
        const TtavXMLNode* row = artillery.Child(i);
        if (row->NameView() != rowName)
            continue;
        int32_t min = StrToIntDef(row->GetChildValue("min").AsString(), 0);
        int32_t max = StrToIntDef(row->GetChildValue("max").AsString(), 0);
        int32_t drift = StrToIntDef(row->GetChildValue("drift").AsString(), 0);
        // A row with min 0, max 6 and drift 2 becomes 0-6:2" in the next of fields 41 to 43; a
        // missing number reads as 0.
        Fields[41 + k] = Format("%d-%d:%d\"", min, max, drift);
        ++k;
    }
}

void TFigureBR::ApplyMechRules() {
    // Starting at -1 makes this the index of the last click passed, not a count: if clicks 0 to 2
    // pass and click 3 has a stopper or no heat value, the result is 2. Clicks after 5 are not
    // looked at.
    int32_t safeHeat = -1;
    int32_t last = std::min<int32_t>(5, GetClickCount() - 1);
    for (int32_t c = 0; c <= last; ++c) {
        const TSimpleStatAbilitiesSet& abilities = ClickAbilities[static_cast<size_t>(c)];
        int32_t overheat = ClickStats[static_cast<size_t>(c)][6];
        if (!(abilities * SafeHeatStoppers).Empty() || overheat == StatEndOfDial ||
            overheat == StatNoValue)
            break;
        ++safeHeat;
    }
    if (safeHeat != 0)
        Fields[27] = std::to_string(safeHeat);

    // Each fallback loses against a value of 0 or more, so a weapon without a number drops out:
    // minimum ranges of none and 4 give 4, maximum ranges of 10 and 14 give 14. If the fallback
    // survives, neither weapon had a number and the field becomes empty.
    constexpr int32_t NoMax = -1;
    constexpr int32_t NoMin = std::numeric_limits<int32_t>::max();
    int32_t targets = std::max(MechValue(Fields[20], NoMax), MechValue(Fields[23], NoMax));
    Fields[17] = targets == NoMax ? "" : std::to_string(targets);
    int32_t rangeMin = std::min(MechValue(Fields[21], NoMin), MechValue(Fields[24], NoMin));
    Fields[18] = rangeMin == NoMin ? "" : std::to_string(rangeMin);
    int32_t rangeMax = std::max(MechValue(Fields[22], NoMax), MechValue(Fields[25], NoMax));
    Fields[19] = rangeMax == NoMax ? "" : std::to_string(rangeMax);
}

// The result indexes ReleaseNames in the base and picks the extra letter in GetImageCode: F012
// gives 1, 012 gives 0.
uint8_t TFigureBR::ReleaseFromNumber(const std::string& number) {
    // An empty number is release 0: the master list drops such a figure later,
    // and reading it must not fail first.
    if (!number.empty() && (number[0] == 'F' || number[0] == 'f'))
        return 1;
    return 0;
}

bool TFigureBR::IsUnique() {
    return Rank == RankUnique || Rank == RankLEUnique;
}

// The release letter goes in after the first character: F012 in release 1 becomes fe012, B012 in
// release 0 becomes ba012. An empty code returns early because there is no first character to
// insert after.
std::string TFigureBR::GetImageCode() {
    std::string code = LowerAscii(Fields[3]);
    if (code.empty())
        return code;
    if (ReleaseIndex == 0)
        code.insert(code.begin() + 1, 'a');
    else if (ReleaseIndex == 1)
        code.insert(code.begin() + 1, 'e');
    return code;
}

// Rows 5 to 8 exist on mechs only, and GetDialCell leaves them blank for other mounts.
bool TFigureBR::HasStat(uint8_t stat) {
    return Mount == MountMech || stat < 5;
}

// Just past the last click, rows 1 to 5 report the end of the dial while rows 0 and 6 to 8 report
// no value, since the heat rows end at the marker Create set. The base handles other clicks.
int32_t TFigureBR::GetStatValue(int32_t click, uint8_t stat) {
    if (click == GetClickCount()) {
        CheckedIndex(stat, StatCount);
        return stat >= 1 && stat <= 5 ? StatEndOfDial : StatNoValue;
    }
    return TFigure::GetStatValue(click, stat);
}

// The first match of ballistic, energy and melee wins. The trailing underscore is for RowIcon,
// which appends a target count or the word heat.
std::string TFigureBR::WeaponPrefix(bool primary) const {
    auto has = [&](TStatAbilitiesExhaustive p, TStatAbilitiesExhaustive s) {
        return FixedExhaustive.Contains(primary ? p : s);
    };
    if (has(saexPrimaryBallistic, saexSecondaryBallistic))
        return "damage_ballistic_";
    if (has(saexPrimaryEnergy, saexSecondaryEnergy))
        return "damage_energy_";
    if (has(saexPrimaryMelee, saexSecondaryMelee))
        return "damage_melee_";
    return {};
}

std::string TFigureBR::GetStatCaption(uint8_t stat) {
    std::string caption = TFigure::GetStatCaption(stat);
    switch (stat) {
    case 1: {
        static const char* const suffixes[] = {" (foot)",    " (hover)",   " (hover)",
                                               " (wheeled)", " (tracked)", " (mech)"};
        if (Mount < std::size(suffixes))
            caption += suffixes[Mount];
        break;
    }
    case 2:
        if (ShownAbilities.Contains(saRepair))
            caption += !Fields[4].empty() && Fields[4][0] == 'M' ? " (heal)" : " (repair)";
        break;
    case 4:
    case 5:
    case 6:
    case 7: {
        bool primary = stat == 4 || stat == 6;
        auto has = [&](TStatAbilitiesExhaustive p, TStatAbilitiesExhaustive s) {
            return FixedExhaustive.Contains(primary ? p : s);
        };
        bool ranged = true;
        if (has(saexPrimaryBallistic, saexSecondaryBallistic))
            caption += " (ballistic)";
        else if (has(saexPrimaryEnergy, saexSecondaryEnergy))
            caption += " (energy)";
        else if (has(saexPrimaryMelee, saexSecondaryMelee))
            caption += " (melee)", ranged = false;
        else
            ranged = false;
        // Goes in before the closing bracket: a count of 2 turns (ballistic) into (ballistic x2).
        // Heat rows 6 and 7 show the weapon without the count.
        if (ranged && (stat == 4 || stat == 5))
            caption.insert(caption.size() - 1, " x" + Fields[primary ? 20 : 23]);
        break;
    }
    default:
        break;
    }
    return caption;
}

void TFigureBR::Recalculate() {
    // The base sets fields 13 to 16 to 0, so it must run first; with an empty dial the zeros stay.
    TFigure::Recalculate();
    if (ClickStats.empty())
        return;
    // Sums are taken in 64 bits, so no setting can wrap a dial value; a marker
    // (a row without a value on that click) takes no part in the maxima.
    int64_t speed = 0, attack = 0, defense = 0, damage = 0;
    const uint8_t t = StatType();
    for (size_t i = 0; i < ClickStats.size(); ++i) {
        if (i > 0 && t == 0)
            break;
        const TClickStats& stats = ClickStats[i];
        const TSimpleStatAbilitiesSet& simple = ClickAbilities[i];
        const TExhaustiveStatAbilitiesSet& ex = ClickExhaustive[i];

        if (!IsMarker(stats[1])) {
            int64_t s = stats[1];
            if ((t == 2 || t == 3) && Mount == MountMech)
                s *= 2;
            speed = std::max(speed, s);
        }
        if (!IsMarker(stats[2])) {
            int64_t a = stats[2];
            if ((t == 2 || t == 3) && simple.Contains(saImprovedTargeting))
                a += 2;
            attack = std::max(attack, a);
        }
        if (!IsMarker(stats[3])) {
            int64_t d = stats[3];
            // The bonuses add up: a defense of 18 with both abilities counts as 22.
            if (t == 3) {
                if (simple.Contains(saEvade))
                    d += 2;
                if (simple.Contains(saCamouflage))
                    d += 2;
            }
            defense = std::max(defense, d);
        }
        bool hasP = !IsMarker(stats[4]);
        bool hasQ = !IsMarker(stats[5]);
        int64_t p = stats[4];
        int64_t q = stats[5];
        if (t == 2) {
            // The replacement gives a value also where the row has none.
            if (ex.Contains(saexPrimaryHandToHand))
                p = 6, hasP = true;
            if (ex.Contains(saexSecondaryHandToHand))
                q = 6, hasQ = true;
            // The order decides the result: additions come before doubling, so a primary 3 with
            // flamers and rapid strike gives (3 + 1) * 2 = 8.
            if (simple.Contains(saBrawling))
                p += 1;
            if (ex.Contains(saexSecondaryBrawling))
                q += 1;
            if (ex.Contains(saexPrimaryFlamers))
                p += 1;
            if (ex.Contains(saexSecondaryFlamers))
                q += 1;
            if (ex.Contains(saexPrimaryRapidStrike))
                p *= 2;
            if (ex.Contains(saexSecondaryRapidStrike))
                q *= 2;
            // Pulse doubles the printed value, not the raised one, and the larger counts: 3 with
            // flamers gives max(6, 4) = 6. A doubled marker stays far below zero, so a
            // hand-to-hand 6 still wins.
            if (ex.Contains(saexPrimaryPulse))
                p = std::max<int64_t>(int64_t{stats[4]} * 2, p);
            if (ex.Contains(saexSecondaryPulse))
                q = std::max<int64_t>(int64_t{stats[5]} * 2, q);
        } else if (t == 3) {
            if (ex.Contains(saexPrimaryPulse))
                p *= 2;
            if (ex.Contains(saexSecondaryPulse))
                q *= 2;
        }
        if (hasP)
            damage = std::max(damage, p);
        if (hasQ)
            damage = std::max(damage, q);
    }
    Fields[13] = std::to_string(speed);
    Fields[14] = std::to_string(attack);
    Fields[15] = std::to_string(defense);
    Fields[16] = std::to_string(damage);
}

RefPtr<IFigure> TFigureBR::Clone(TFigure* target) {
    RefPtr<TFigureBR> fresh;
    TFigureBR* copy = nullptr;
    if (target) {
        copy = dynamic_cast<TFigureBR*>(target);
        if (!copy)
            throw Exception("A game figure can only be copied into a game figure");
    } else {
        // fresh keeps the new object alive until the base has wrapped it in the reference it
        // returns.
        fresh = MakeRef<TFigureBR>();
        copy = fresh.get();
    }
    copy->ClickExhaustive = ClickExhaustive;
    copy->FixedExhaustive = FixedExhaustive;
    return TFigure::Clone(copy);
}

void TFigureBR::SetStartClick(int32_t click) {
    // The marks must be cut first: the base ends in the virtual Recalculate, which pairs
    // ClickExhaustive with the shortened dial and would otherwise read the marks of dropped
    // clicks. The clamping matches the base, so the lengths stay equal.
    size_t from = click < 0 ? 0 : std::min(static_cast<size_t>(click), ClickExhaustive.size());
    ClickExhaustive.erase(ClickExhaustive.begin(),
                          ClickExhaustive.begin() + static_cast<ptrdiff_t>(from));
    TFigure::SetStartClick(click);
}

TExhaustiveStatAbilitiesSet TFigureBR::GetClickExhaustive(int32_t click) const {
    return ClickExhaustive[CheckedIndex(click, ClickExhaustive.size())];
}

std::string TFigureBR::RowIcon(uint8_t stat) {
    switch (stat) {
    case 1:
        if (Game)
            return Game->GetMountBitmapName(Mount);
        return Mount < std::size(MountIcons) ? MountIcons[Mount] : "";
    case 2: {
        const std::string& name = Fields[4];
        // Repair decides before artillery, so a figure with both never gets the artillery icon.
        // Among repairers the first letter of the name picks the icon.
        if (ShownAbilities.Contains(saRepair)) {
            if (!name.empty() && name[0] == 'M')
                return "attack_infantrymedic";
            if (!name.empty() && name[0] == 'J')
                return Rank == 2 && ReleaseIndex == 1 ? "attack" : "attack_mechmedic";
            return "attack";
        }
        return ShownAbilities.Contains(saArtillery) ? "damage_artillery" : "attack";
    }
    case 3:
        return "defense";
    case 4:
    case 5: {
        std::string prefix = WeaponPrefix(stat == 4);
        if (prefix == "damage_ballistic_" || prefix == "damage_energy_")
            prefix += Fields[stat == 4 ? 20 : 23];
        return prefix;
    }
    case 6:
    case 7:
        return WeaponPrefix(stat == 6) + "heat";
    case 8:
        return "speed_mech_heat";
    default:
        return {};
    }
}

TDialCell TFigureBR::GetDialCell(uint8_t stat, int32_t click) {
    CheckedIndex(stat, StatCount);
    TDialCell cell;
    if (!HasStat(stat))
        return cell;
    // Click -1 stands for the icon that heads the row, not for a place on the dial.
    if (click == -1) {
        cell.Bitmap = RowIcon(stat);
        return cell;
    }
    int32_t v = GetStatValue(click, stat);
    if (v == StatNoValue || v == StatEmptyCell)
        return cell;
    if (v == StatEndOfDial) {
        cell.Ability = StatEndOfDial;
        bool heat = stat >= 6;
        cell.Bitmap = heat ? "radio_bmp" : "skull_bmp";
        cell.AbilityName = heat ? "Shutdown" : "Death";
        return cell;
    }
    cell.ValueText = std::to_string(v);
    if (click == 0 && stat >= 6) {
        cell.Bitmap = "green_bmp";
        cell.FontColour = colourWhite;
    } else {
        cell.Bitmap = "blank_bmp";
    }
    const TExhaustiveStatAbilitiesSet& marked =
        ClickExhaustive[CheckedIndex(click, ClickExhaustive.size())];
    for (int j : OrdinalsByRow()[stat]) {
        if (!marked.ContainsOrdinal(j))
            continue;
        const TStatAbilitiesExhaustiveDetail& detail = StatAbilitiesExhaustiveDetails[j];
        const TStatMarkDetail& mark = StatMarks[detail.Mark];
        // Each match overwrites the one before, and also the green or blank bitmap chosen above.
        cell.Ability = detail.Ability + 1;
        cell.Bitmap = mark.BitmapName;
        cell.FontColour = mark.FontColour;
        cell.BackColour = mark.BackColour;
        cell.Circle = mark.Circle;
        cell.AbilityName = StatAbilitiesSimpleDetails[detail.Ability].Caption;
    }
    return cell;
}

} // namespace diradev
