// diradev-tool figures: one line per master-list index, tab-separated, with
// control characters in names escaped.
#include "game/FigureDef.h"
#include "game/GlobalSingletons.h"
#include "game/brconsts.h"
#include "tools/diradev-tool/ControlEscapes.h"
#include "tools/diradev-tool/GameArgs.h"

#include <cstdio>

namespace diradev::tool {
namespace {

// Starts the game, then walks the master list by index and prints each figure's index, number,
// name, rank name, click count and a 1 or 0 for derived.
int RunFigures(const ToolArgs& args) {
    if (!StartGameFromArgs(args).empty())
        throw UsageError{"takes no arguments but --data"};
    RefPtr<IFigList> master = Game->GetMasterList();
    for (int32_t i = 0; i < master->Count(); ++i) {
        RefPtr<IFigure> figure = master->FigureAt(i);
        std::printf("%d\t%s\t%s\t%s\t%d\t%d\n", i,
                    EscapeControls(Utf8(figure->GetNumber())).c_str(),
                    EscapeControls(Utf8(figure->GetName())).c_str(),
                    std::string(RankNames[figure->GetRank()]).c_str(), figure->GetClickCount(),
                    figure->IsDerived() ? 1 : 0);
    }
    StopGame();
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace
} // namespace diradev::tool

DIRADEV_TOOL_COMMAND(figures, "figures", "[--data FILE]", diradev::tool::RunFigures);
