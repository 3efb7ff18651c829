// diradev-tool figure NUMBER: everything the saver can ask of one figure, as
// JSON, with every control character in its texts escaped.
#include "game/FigureDef.h"
#include "game/GlobalSingletons.h"
#include "game/brconsts.h"
#include "tools/diradev-tool/ControlEscapes.h"
#include "tools/diradev-tool/GameArgs.h"
#include "tools/diradev-tool/HexColour.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace diradev::tool {
namespace {

using nlohmann::json;

// Looks up one figure in the master list, gathers its properties into a JSON object and prints it
// indented by two spaces. Texts are converted to UTF-8 on the way in, because the JSON library
// throws on invalid UTF-8 when it writes. The finished text then has its remaining control
// characters escaped. The game must be started before the lookup and is stopped once the output is
// printed.
json Text(const std::string& text) {
    return Utf8(text);
}

// A dial value, or the name of its marker.
json DialValue(int32_t value) {
    switch (value) {
    case StatNoValue:
        return "NoValue";
    case StatEndOfDial:
        return "EndOfDial";
    case StatEmptyCell:
        return "EmptyCell";
    default:
        return value;
    }
}

// Writes the abilities as their enum numbers, so renumbering the enum changes the output.
json Ordinals(const TSimpleStatAbilitiesSet& set) {
    json out = json::array();
    for (TStatAbilitiesSimple member : set.Members())
        out.push_back(static_cast<int>(member));
    return out;
}

// The record is the same figure as its concrete class, or null when it is of another class; only
// the fixed abilities need it.
json Describe(IFigure& figure, TFigure* record) {
    json out;
    json fields = json::object();
    for (uint8_t i = 0; i < FigureFieldCount; ++i)
        fields[std::string(FigureFieldNames[i])] = Text(figure.GetFieldText(i));
    out["fields"] = fields;
    out["rank"] = figure.GetRank();
    out["mount"] = figure.GetMount();
    out["release"] = figure.GetRelease();
    json factions = json::array();
    // The factions are a bit mask, listed here as bit positions: a mask of 5 gives [0, 2].
    for (int i = 0; i < FactionCount; ++i)
        if (figure.GetFactions() & (1u << i))
            factions.push_back(i);
    out["factions"] = factions;
    const int32_t clicks = figure.GetClickCount();
    out["clicks"] = clicks;
    out["derived"] = figure.IsDerived();
    out["unique"] = figure.IsUnique();
    out["listed"] = figure.IsListed();
    out["imageCode"] = Text(figure.GetImageCode());
    out["title"] = Text(figure.GetTitle());
    out["rankAndName"] = Text(figure.GetRankAndName());
    out["sculpt"] = Text(figure.GetSculpt());
    out["sculptOrNumber"] = Text(figure.GetSculptOrNumber());
    json family = json::array();
    // A null list leaves the array empty, so the key is present either way.
    if (RefPtr<IStringList> numbers = figure.GetSculptFamily())
        for (int32_t i = 0; i < numbers->Count(); ++i)
            family.push_back(Text(numbers->GetItem(i)));
    out["sculptFamily"] = family;
    out["flavor"] = Text(figure.GetFlavorText());
    out["tip"] = Text(figure.GetTip());
    out["tip2"] = Text(figure.GetTip2());
    out["keywords"] = Text(figure.GetKeywords());
    out["fixedAbilities"] = record ? Ordinals(record->GetFixedAbilities()) : json::array();
    out["allAbilities"] = Ordinals(figure.GetAllAbilities());
    out["shownAbilities"] = Ordinals(figure.GetAbilities());
    json captions = json::array();
    json hasStat = json::array();
    for (uint8_t stat = 0; stat < StatCount; ++stat) {
        captions.push_back(Text(figure.GetStatCaption(stat)));
        hasStat.push_back(figure.HasStat(stat));
    }
    out["statCaptions"] = captions;
    out["hasStat"] = hasStat;
    json values = json::array();
    json dial = json::array();
    // Runs from -1 to the click count inclusive, so a figure with 3 clicks gives five rows, for
    // -1, 0, 1, 2 and 3. The row of a click is therefore at index click + 1 in both arrays.
    for (int32_t click = -1; click <= clicks; ++click) {
        json row = json::array();
        json cells = json::array();
        for (uint8_t stat = 0; stat < StatCount; ++stat) {
            row.push_back(DialValue(figure.GetStatValue(click, stat)));
            // Takes the stat first and the click second, the reverse of GetStatValue above.
            TDialCell cell = figure.GetDialCell(stat, click);
            cells.push_back({{"bitmap", Text(cell.Bitmap)},
                             {"abilityName", Text(cell.AbilityName)},
                             {"valueText", Text(cell.ValueText)},
                             {"ability", DialValue(cell.Ability)},
                             {"fontColour", HexColour(cell.FontColour)},
                             {"backColour", HexColour(cell.BackColour)},
                             {"circle", cell.Circle}});
        }
        values.push_back(row);
        dial.push_back(cells);
    }
    out["values"] = values;
    out["dial"] = dial;
    return out;
}

int RunFigure(const ToolArgs& args) {
    ToolArgs rest = StartGameFromArgs(args);
    if (rest.size() != 1)
        throw UsageError{"needs one figure number"};
    // The list is reached through Game, which is why the arguments are processed first.
    RefPtr<IFigure> figure = Game->GetMasterList()->Find(rest[0]);
    if (!figure) {
        // The number comes straight from the command line, so it is escaped before it reaches the
        // terminal.
        std::fprintf(stderr, "diradev-tool figure: no figure %s\n",
                     EscapeControls(rest[0]).c_str());
        StopGame();
        return 1;
    }
    std::string text =
        EscapeJsonControls(Describe(*figure, dynamic_cast<TFigure*>(figure.get())).dump(2));
    std::printf("%s\n", text.c_str());
    StopGame();
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace
} // namespace diradev::tool

DIRADEV_TOOL_COMMAND(figure, "figure", "[--data FILE] NUMBER", diradev::tool::RunFigure);
