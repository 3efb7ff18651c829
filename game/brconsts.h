// The vocabulary of Brontar: dial rows, dial marks, special abilities, figure
// fields, ranks, releases, mounts and factions, as constant tables compiled into
// the program, and the functions that turn the texts of the figure data file
// into the indexes and bit sets a figure stores.
//
// Every table is indexed with operator[], which raises ERangeError for an
// index outside the table instead of reading past it.
#pragma once

#include "core/Checked.h"
#include "core/Colour.h"
#include "core/Exception.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace diradev {

// A constant table with a guarded index.
template <class T, std::size_t N> struct TConstTable {
    std::array<T, N> Items;

    template <class I>
    requires(std::is_integral_v<I> || std::is_enum_v<I>) const T& operator[](I index) const {
        if constexpr (std::is_enum_v<I>)
            return Items[CheckedIndex(static_cast<std::underlying_type_t<I>>(index), N)];
        else
            return Items[CheckedIndex(index, N)];
    }
    static constexpr std::size_t size() { return N; }
    constexpr auto begin() const { return Items.begin(); }
    constexpr auto end() const { return Items.end(); }
};

// A set over the first N ordinals of the enumeration E, stored as a Delphi set
// is: ceil(N / 8) bytes, bit i mod 8 of byte i div 8 standing for ordinal i.
// Bits past N are always clear.
template <class E, int N> class TEnumSet {
  public:
    static constexpr int MemberCount = N;
    static constexpr std::size_t ByteCount = (N + 7) / 8;
    using TBytes = std::array<std::uint8_t, ByteCount>;

    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> members) {
        for (E m : members)
            Include(m);
    }

    // Raises ERangeError when a bit past the last member is set, so that a set
    // read from outside never holds a member that does not exist.
    static TEnumSet FromBytes(std::span<const std::uint8_t> bytes) {
        if (bytes.size() != ByteCount)
            throw ERangeError(Format("Set of %d bytes expected, got %zu",
                                     static_cast<int>(ByteCount), bytes.size()));
        TEnumSet s;
        for (std::size_t i = 0; i < ByteCount; ++i)
            s.m_bytes[i] = bytes[i];
        if constexpr (N % 8 != 0) {
            if (s.m_bytes[ByteCount - 1] & ~static_cast<std::uint8_t>((1u << (N % 8)) - 1))
                throw ERangeError("Set holds a member out of range");
        }
        return s;
    }
    constexpr const TBytes& Bytes() const { return m_bytes; }

    constexpr bool Contains(E member) const { return ContainsOrdinal(Ordinal(member)); }
    constexpr TEnumSet& Include(E member) { return IncludeOrdinal(Ordinal(member)); }
    constexpr TEnumSet& Exclude(E member) { return ExcludeOrdinal(Ordinal(member)); }

    // The same by ordinal, for loops over the whole enumeration.
    constexpr bool ContainsOrdinal(int ordinal) const {
        Check(ordinal);
        return (m_bytes[ordinal / 8] >> (ordinal % 8)) & 1u;
    }
    constexpr TEnumSet& IncludeOrdinal(int ordinal) {
        Check(ordinal);
        m_bytes[ordinal / 8] |= static_cast<std::uint8_t>(1u << (ordinal % 8));
        return *this;
    }
    constexpr TEnumSet& ExcludeOrdinal(int ordinal) {
        Check(ordinal);
        m_bytes[ordinal / 8] &= static_cast<std::uint8_t>(~(1u << (ordinal % 8)));
        return *this;
    }

    constexpr bool Empty() const {
        for (auto b : m_bytes)
            if (b)
                return false;
        return true;
    }
    constexpr int Count() const {
        int n = 0;
        for (auto b : m_bytes)
            n += std::popcount(b);
        return n;
    }
    // The members in ordinal order.
    std::vector<E> Members() const {
        std::vector<E> out;
        for (int i = 0; i < N; ++i)
            if (ContainsOrdinal(i))
                out.push_back(static_cast<E>(i));
        return out;
    }

    friend constexpr TEnumSet operator+(TEnumSet a, const TEnumSet& b) {
        for (std::size_t i = 0; i < ByteCount; ++i)
            a.m_bytes[i] |= b.m_bytes[i];
        return a;
    }
    friend constexpr TEnumSet operator-(TEnumSet a, const TEnumSet& b) {
        for (std::size_t i = 0; i < ByteCount; ++i)
            a.m_bytes[i] &= static_cast<std::uint8_t>(~b.m_bytes[i]);
        return a;
    }
    friend constexpr TEnumSet operator*(TEnumSet a, const TEnumSet& b) {
        for (std::size_t i = 0; i < ByteCount; ++i)
            a.m_bytes[i] &= b.m_bytes[i];
        return a;
    }
    constexpr TEnumSet& operator+=(const TEnumSet& b) { return *this = *this + b; }
    constexpr TEnumSet& operator-=(const TEnumSet& b) { return *this = *this - b; }
    friend constexpr bool operator==(const TEnumSet&, const TEnumSet&) = default;

  private:
    static constexpr int Ordinal(E member) {
        return static_cast<int>(static_cast<std::underlying_type_t<E>>(member));
    }
    static constexpr void Check(int ordinal) {
        if (ordinal < 0 || ordinal >= N)
            OutOfRange(ordinal);
    }
    [[noreturn, gnu::noinline, gnu::cold]] static void OutOfRange(int ordinal) {
        throw ERangeError(Format("Set member out of range (%d)", ordinal));
    }
    TBytes m_bytes{};
};

// ---------------------------------------------------------------------------
// Stat rows: the nine rows of the combat dial, by stat index.

inline constexpr int StatCount = 9;
// The attribute names of a click's values in a `stats` element.
extern const TConstTable<std::string_view, StatCount> StatNames;
// The rows' display names.
extern const TConstTable<std::string_view, StatCount> StatCaptions;

// ---------------------------------------------------------------------------
// Dial marks: how a dial value that carries an ability is painted.

struct TStatMarkDetail {
    TColour BackColour;
    TColour FontColour;
    bool Circle; // the single-use form
    std::string_view Name;
    std::string_view BitmapName; // resource drawn as the cell background
};

inline constexpr int StatMarkCount = 45;
extern const TConstTable<TStatMarkDetail, StatMarkCount> StatMarks;

// ---------------------------------------------------------------------------
// Simple abilities. The member lists also give the enumeration names as text
// (StatAbilitiesSimpleNames, StatAbilitiesExhaustiveNames).

// clang-format off
#define DIRADEV_STAT_ABILITIES_SIMPLE(X) \
    X(saRepairClick) \
    X(saRepair) \
    X(saByPass) \
    X(saImprovedTargeting) \
    X(saSalvage) \
    X(saCommand) \
    X(saBallistic) \
    X(saEnergy) \
    X(saMelee) \
    X(saArtillery) \
    X(saArmorPiercing) \
    X(saAntiPersonnel) \
    X(saStreakMissiles) \
    X(saPointDefenseSystem) \
    X(saPulse) \
    X(saGrapple) \
    X(saAlphaStrike) \
    X(saFlamers) \
    X(saHandToHand) \
    X(saRapidStrike) \
    X(saAgility) \
    X(saBrawling) \
    X(saCamouflage) \
    X(saEvade) \
    X(saJumpJets) \
    X(saElectronicCamouflage) \
    X(saInfiltrate) \
    X(saDecoy) \
    X(saReflective) \
    X(saReactive) \
    X(saHardened) \
    X(saHeavy) \
    X(saAmmunitionJam) \
    X(saAvoidAmmunitionExplosion) \
    X(saAvoidAmmunitionExplosionCritical) \
    X(saWeaponsOffline) \
    X(saAvoidHeatSinkOverload) \
    X(saAvoidHeatSinkOverloadCritical) \
    X(saEngineOverheat) \
    X(saAvoidShutdown) \
    X(saAvoidShutdownCritical)
// clang-format on

#define DIRADEV_ENUM_MEMBER(name) name,
enum TStatAbilitiesSimple : std::uint8_t { DIRADEV_STAT_ABILITIES_SIMPLE(DIRADEV_ENUM_MEMBER) };
#undef DIRADEV_ENUM_MEMBER

inline constexpr int StatAbilitiesSimpleCount = 41;
static_assert(saAvoidShutdownCritical + 1 == StatAbilitiesSimpleCount);

using TSimpleStatAbilitiesSet = TEnumSet<TStatAbilitiesSimple, StatAbilitiesSimpleCount>;
static_assert(sizeof(TSimpleStatAbilitiesSet) == 6);

struct TStatAbilitySimpleDetail {
    int Mark;            // index into StatMarks
    std::string_view Id; // token in `fixedabilities`; matched ignoring case
    std::string_view Caption;
    std::string_view BitmapName;
    std::string_view SmallBitmapName;
    std::string_view RuleText; // the hint of the ability on the card
};

extern const TConstTable<TStatAbilitySimpleDetail, StatAbilitiesSimpleCount>
    StatAbilitiesSimpleDetails;
extern const TConstTable<std::string_view, StatAbilitiesSimpleCount> StatAbilitiesSimpleNames;

// The heat abilities that end the count of a mech's safe heat clicks.
inline constexpr TSimpleStatAbilitiesSet SafeHeatStoppers{saAvoidAmmunitionExplosion,
                                                          saAvoidAmmunitionExplosionCritical,
                                                          saAvoidHeatSinkOverload,
                                                          saAvoidHeatSinkOverloadCritical,
                                                          saAvoidShutdown,
                                                          saAvoidShutdownCritical};

// ---------------------------------------------------------------------------
// Exhaustive abilities: the simple abilities split by weapon and by single use,
// as the figure data file marks them on a dial click.

// clang-format off
#define DIRADEV_STAT_ABILITIES_EXHAUSTIVE(X) \
    X(saexRepairClick) \
    X(saexRepair) \
    X(saexRepairSingleShot) \
    X(saexByPass) \
    X(saexByPassSingleShot) \
    X(saexImprovedTargeting) \
    X(saexImprovedTargetingSingleShot) \
    X(saexSalvage) \
    X(saexSalvageSingleShot) \
    X(saexCommand) \
    X(saexCommandSingleShot) \
    X(saexPrimaryArmorPiercing) \
    X(saexPrimaryArmorPiercingSingleShot) \
    X(saexPrimaryAntiPersonnel) \
    X(saexPrimaryAntiPersonnelSingleShot) \
    X(saexPrimaryStreakMissiles) \
    X(saexPrimaryStreakMissilesSingleShot) \
    X(saexPrimaryPointDefenseSystem) \
    X(saexPrimaryPointDefenseSystemSingleShot) \
    X(saexPrimaryPulse) \
    X(saexPrimaryPulseSingleShot) \
    X(saexPrimaryGrapple) \
    X(saexPrimaryGrappleSingleShot) \
    X(saexPrimaryAlphaStrike) \
    X(saexPrimaryAlphaStrikeSingleShot) \
    X(saexPrimaryFlamers) \
    X(saexPrimaryFlamersSingleShot) \
    X(saexPrimaryHandToHand) \
    X(saexPrimaryHandToHandSingleShot) \
    X(saexPrimaryRapidStrike) \
    X(saexPrimaryRapidStrikeSingleShot) \
    X(saexPrimaryAgility) \
    X(saexPrimaryAgilitySingleShot) \
    X(saexPrimaryBrawling) \
    X(saexPrimaryBrawlingSingleShot) \
    X(saexPrimaryBallistic) \
    X(saexPrimaryEnergy) \
    X(saexPrimaryMelee) \
    X(saexSecondaryArmorPiercing) \
    X(saexSecondaryArmorPiercingSingleShot) \
    X(saexSecondaryAntiPersonnel) \
    X(saexSecondaryAntiPersonnelSingleShot) \
    X(saexSecondaryStreakMissiles) \
    X(saexSecondaryStreakMissilesSingleShot) \
    X(saexSecondaryPointDefenseSystem) \
    X(saexSecondaryPointDefenseSystemSingleShot) \
    X(saexSecondaryPulse) \
    X(saexSecondaryPulseSingleShot) \
    X(saexSecondaryGrapple) \
    X(saexSecondaryGrappleSingleShot) \
    X(saexSecondaryAlphaStrike) \
    X(saexSecondaryAlphaStrikeSingleShot) \
    X(saexSecondaryFlamers) \
    X(saexSecondaryFlamersSingleShot) \
    X(saexSecondaryHandToHand) \
    X(saexSecondaryHandToHandSingleShot) \
    X(saexSecondaryRapidStrike) \
    X(saexSecondaryRapidStrikeSingleShot) \
    X(saexSecondaryAgility) \
    X(saexSecondaryAgilitySingleShot) \
    X(saexSecondaryBrawling) \
    X(saexSecondaryBrawlingSingleShot) \
    X(saexSecondaryBallistic) \
    X(saexSecondaryEnergy) \
    X(saexSecondaryMelee) \
    X(saexCamouflage) \
    X(saexCamouflageSingleShot) \
    X(saexEvade) \
    X(saexEvadeSingleShot) \
    X(saexJumpJets) \
    X(saexJumpJetsSingleShot) \
    X(saexElectronicCamouflage) \
    X(saexElectronicCamouflageSingleShot) \
    X(saexInfiltrate) \
    X(saexInfiltrateSingleShot) \
    X(saexDecoy) \
    X(saexDecoySingleShot) \
    X(saexReflective) \
    X(saexReflectiveSingleShot) \
    X(saexReactive) \
    X(saexReactiveSingleShot) \
    X(saexHardened) \
    X(saexHardenedSingleShot) \
    X(saexHeavy) \
    X(saexHeavySingleShot) \
    X(saexPrimaryAmmunitionJam) \
    X(saexPrimaryAvoidAmmunitionExplosion) \
    X(saexPrimaryAvoidAmmunitionExplosionCritical) \
    X(saexPrimaryWeaponsOffline) \
    X(saexPrimaryAvoidHeatSinkOverload) \
    X(saexPrimaryAvoidHeatSinkOverloadCritical) \
    X(saexSecondaryAmmunitionJam) \
    X(saexSecondaryAvoidAmmunitionExplosion) \
    X(saexSecondaryAvoidAmmunitionExplosionCritical) \
    X(saexSecondaryWeaponsOffline) \
    X(saexSecondaryAvoidHeatSinkOverload) \
    X(saexSecondaryAvoidHeatSinkOverloadCritical) \
    X(saexEngineOverheat) \
    X(saexAvoidShutdown) \
    X(saexAvoidShutdownCritical)
// clang-format on

#define DIRADEV_ENUM_MEMBER(name) name,
enum TStatAbilitiesExhaustive : std::uint8_t {
    DIRADEV_STAT_ABILITIES_EXHAUSTIVE(DIRADEV_ENUM_MEMBER)
};
#undef DIRADEV_ENUM_MEMBER

inline constexpr int StatAbilitiesExhaustiveCount = 100;
static_assert(saexAvoidShutdownCritical + 1 == StatAbilitiesExhaustiveCount);

using TExhaustiveStatAbilitiesSet =
    TEnumSet<TStatAbilitiesExhaustive, StatAbilitiesExhaustiveCount>;
static_assert(sizeof(TExhaustiveStatAbilitiesSet) == 13);

struct TStatAbilitiesExhaustiveDetail {
    std::uint8_t Row;  // stat index whose values the ability marks
    std::uint8_t Mark; // index into StatMarks
    TStatAbilitiesSimple Ability;
    std::uint8_t Spare;     // always 0
    std::string_view Token; // attribute name in a `stats` element and in `exfixedabilities`
};

extern const TConstTable<TStatAbilitiesExhaustiveDetail, StatAbilitiesExhaustiveCount>
    StatAbilitiesExhaustiveDetails;
extern const TConstTable<std::string_view, StatAbilitiesExhaustiveCount>
    StatAbilitiesExhaustiveNames;

// ---------------------------------------------------------------------------
// Figure fields: the 45 text fields of a figure record, by field index.

inline constexpr int FigureFieldCount = 45;
extern const TConstTable<std::string_view, FigureFieldCount> FigureFieldNames;
extern const TConstTable<std::string_view, FigureFieldCount> FigureFieldCaptions;

// ---------------------------------------------------------------------------
// Ranks, releases, mounts, by the byte a figure stores.

inline constexpr int RankCount = 5;
inline constexpr std::uint8_t RankUnique = 3;
inline constexpr std::uint8_t RankLEUnique = 4;
extern const TConstTable<std::string_view, RankCount> RankNames;

inline constexpr int ReleaseCount = 4;
extern const TConstTable<std::string_view, ReleaseCount> ReleaseNames;

inline constexpr int MountCount = 6;
inline constexpr std::uint8_t MountFoot = 0;
inline constexpr std::uint8_t MountMech = 5;
extern const TConstTable<std::string_view, MountCount> MountNames;

// ---------------------------------------------------------------------------
// Factions. A figure keeps its factions as one byte, bit i = faction i.

using TFactionSet = std::uint8_t;
inline constexpr int FactionCount = 8;
inline constexpr std::uint8_t FactionMercenary = 4;
inline constexpr TFactionSet AllFactions = 0xFF;

// Exactly as the `faction` attribute of the figure data file spells them.
extern const TConstTable<std::string_view, FactionCount> FactionNames;
// Name, "LOCAL LEADER:" line, "QUOTE:" line and background; lines joined with CR LF.
extern const TConstTable<std::string_view, FactionCount> FactionTexts;
// Default text colour when highlighting a figure by faction.
extern const TConstTable<TColour, FactionCount> FactionColours;

// ---------------------------------------------------------------------------
// Text forms.

// The captions of the members, sorted ignoring case, joined with ", ".
std::string SimpleAbilitiesToText(const TSimpleStatAbilitiesSet& abilities);
// A comma- or blank-separated list of Ids, case ignored; unknown items are skipped.
TSimpleStatAbilitiesSet SimpleAbilitiesFromText(const std::string& text);
// The same over the exhaustive tokens.
TExhaustiveStatAbilitiesSet ExhaustiveAbilitiesFromText(const std::string& text);
// A rank name, case ignored; anything else gives RankUnique.
std::uint8_t RankFromText(const std::string& text);
// A mount name, case ignored; anything else gives MountFoot.
std::uint8_t MountFromText(const std::string& text);
// Faction names separated by commas and double quotes; the empty text gives
// every faction.
TFactionSet FactionsFromText(const std::string& text);
// The names of the members as comma text, or "nil" for the empty set.
std::string FactionsToText(TFactionSet factions);
// A free text made into a file name ending in ".xml".
std::string MakeFileName(const std::string& text);
// A figure number ("D001", "V010b") with `offset` added to its three digits.
std::string OffsetFigureNumber(const std::string& number, int offset);

} // namespace diradev
