// diradev-tool vocab [--json]: the game's vocabulary tables. The figure data
// and picture generators repeat them in Python so that they run without a
// build; CTest `vocab.agreement` holds their copies to this dump.
#include "game/GlobalSingletons_BR.h"
#include "game/brconsts.h"
#include "tools/diradev-tool/GameArgs.h"
#include "tools/diradev-tool/HexColour.h"
#if DIRADEV_GUI
#include "card/formFigureStatsDef.h"
#endif

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

namespace diradev::tool {
namespace {

using nlohmann::json;

// Table strings pass through Utf8 before they become JSON, because json::dump throws on a string
// that is not valid UTF-8.
json Text(std::string_view text) {
    return Utf8(std::string(text));
}

// Pairs two parallel tables by position, so an entry's place in the array is its index in the
// table. The length comes from the first table alone: captions needs at least as many entries.
// Starting from json::array() makes an empty table come out as [] and not null.
json Names(const auto& table, const auto& captions) {
    json out = json::array();
    for (std::size_t i = 0; i < table.size(); ++i)
        out.push_back({{"name", Text(table[i])}, {"caption", Text(captions[i])}});
    return out;
}

json Marks() {
    json out = json::array();
    for (const TStatMarkDetail& mark : StatMarks)
        out.push_back({{"name", Text(mark.Name)},
                       {"bitmap", Text(mark.BitmapName)},
                       {"back", HexColour(mark.BackColour)},
                       {"font", HexColour(mark.FontColour)},
                       {"circle", mark.Circle}});
    return out;
}

// Names and details are separate arrays joined by i, so both must keep the same order and hold at
// least StatAbilitiesSimpleCount entries.
json SimpleAbilities() {
    json out = json::array();
    for (int i = 0; i < StatAbilitiesSimpleCount; ++i) {
        const TStatAbilitySimpleDetail& a = StatAbilitiesSimpleDetails[i];
        out.push_back({{"name", Text(StatAbilitiesSimpleNames[i])},
                       {"id", Text(a.Id)},
                       {"caption", Text(a.Caption)},
                       {"mark", a.Mark},
                       {"bitmap", Text(a.BitmapName)},
                       {"smallBitmap", Text(a.SmallBitmapName)},
                       {"ruleText", Text(a.RuleText)}});
    }
    return out;
}

// Joins names and details by index as SimpleAbilities does. The ability is written as its enum
// number, not its name.
json ExhaustiveAbilities() {
    json out = json::array();
    for (int i = 0; i < StatAbilitiesExhaustiveCount; ++i) {
        const TStatAbilitiesExhaustiveDetail& a = StatAbilitiesExhaustiveDetails[i];
        out.push_back({{"name", Text(StatAbilitiesExhaustiveNames[i])},
                       {"token", Text(a.Token)},
                       {"row", a.Row},
                       {"mark", a.Mark},
                       {"ability", static_cast<int>(a.Ability)}});
    }
    return out;
}

// The bitmap names come from the game object, which answers them from these
// tables without reading any figure data.
json Vocabulary() {
    RefPtr<IGame> game = CreateGame();
    json out;
    out["stats"] = Names(StatNames, StatCaptions);
    out["marks"] = Marks();
    out["simpleAbilities"] = SimpleAbilities();
    out["exhaustiveAbilities"] = ExhaustiveAbilities();
    // Bare numbers, not objects with a name; PrintText has a separate case for them.
    json stoppers = json::array();
    for (TStatAbilitiesSimple a : SafeHeatStoppers.Members())
        stoppers.push_back(static_cast<int>(a));
    out["safeHeatStoppers"] = stoppers;
    out["fields"] = Names(FigureFieldNames, FigureFieldCaptions);

    json ranks = json::array();
    // The uint8_t index limits the count to 255: with a larger one, i would wrap to 0 and the loop
    // would never end. The same holds for the three loops below.
    for (uint8_t i = 0; i < RankCount; ++i) {
        // Built as a named object so that the badge can be added to it; without DIRADEV_GUI the
        // entry has no "badge" key at all.
        json rank = {{"name", Text(RankNames[i])}, {"bitmap", Text(game->GetRankBitmapName(i))}};
#if DIRADEV_GUI
        rank["badge"] = Text(RankBadgeName(i)); // the card's, not the game's
#endif
        ranks.push_back(rank);
    }
    out["ranks"] = ranks;
    json releases = json::array();
    for (uint8_t i = 0; i < ReleaseCount; ++i)
        releases.push_back({{"name", Text(ReleaseNames[i])},
                            {"banner", Text(game->GetReleaseBannerName(i, false))},
                            {"smallBanner", Text(game->GetReleaseBannerName(i, true))}});
    out["releases"] = releases;
    json mounts = json::array();
    for (uint8_t i = 0; i < MountCount; ++i)
        mounts.push_back(
            {{"name", Text(MountNames[i])}, {"bitmap", Text(game->GetMountBitmapName(i))}});
    out["mounts"] = mounts;
    json factions = json::array();
    for (uint8_t i = 0; i < FactionCount; ++i)
        factions.push_back({{"name", Text(FactionNames[i])},
                            {"bitmap", Text(game->GetFactionBitmapName(i))},
                            {"colour", HexColour(FactionColours[i])},
                            {"text", Text(FactionTexts[i])}});
    out["factions"] = factions;

    // An object keyed by name, unlike the arrays above, so PrintText prints the key where the
    // others have an index.
    out["indexes"] = {{"rankUnique", RankUnique},
                      {"rankLEUnique", RankLEUnique},
                      {"mountFoot", MountFoot},
                      {"mountMech", MountMech},
                      {"factionMercenary", FactionMercenary}};
    return out;
}

// One line per entry: table, index (or key) and name (or value).
void PrintText(const json& vocabulary) {
    // json keeps object keys sorted, so tables come out alphabetically, from exhaustiveAbilities
    // to stats, and not in the order Vocabulary fills them.
    for (const auto& [table, entries] : vocabulary.items()) {
        if (entries.is_object()) {
            for (const auto& [key, value] : entries.items())
                std::printf("%s\t%s\t%s\n", table.c_str(), key.c_str(), value.dump().c_str());
            continue;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const json& e = entries[i];
            // An entry that is an object must have a string "name", since a const lookup of a
            // missing key is undefined. Plain numbers are dumped as they are: a first stopper
            // numbered 5 prints as safeHeatStoppers, 0, 5.
            std::string name = e.is_object() ? e["name"].get<std::string>() : e.dump();
            std::printf("%s\t%zu\t%s\n", table.c_str(), i, name.c_str());
        }
    }
}

// Checks the arguments before building any table, so a wrong one throws to main with nothing
// printed. Repeating --json is harmless.
int RunVocab(const ToolArgs& args) {
    bool asJson = false;
    for (const std::string& a : args) {
        if (a != "--json")
            throw UsageError{"unknown argument " + a};
        asJson = true;
    }
    json vocabulary = Vocabulary();
    if (asJson)
        std::printf("%s\n", vocabulary.dump(2).c_str());
    else
        PrintText(vocabulary);
    // A failed flush becomes exit status 1, which main passes on, so a calling script can notice
    // it.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace
} // namespace diradev::tool

// Stands outside the namespace, which works because the macro spells its type from the global
// scope. The registrar's constructor adds the command during static initialization, before main
// looks it up.
DIRADEV_TOOL_COMMAND(vocab, "vocab", "[--json]", diradev::tool::RunVocab);
