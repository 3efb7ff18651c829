// How the game singleton makes the stat card's draw managers. Their classes
// live with the card, above the game layer; the card module installs its
// maker here and the game's CreateFigureDrawManager passes its arguments on.
#pragma once

#include "game/GlobalSingletons.h"

#include <functional>

namespace diradev {

using TFigureDrawManagerMaker = std::function<RefPtr<IFigureDrawManager>(
    TForm* owner, int32_t left, TFigureMouseMoveHandler handler, int32_t gap, int32_t cellSize,
    int32_t extra)>;

// Installs the maker (an empty one removes it).
void SetFigureDrawManagerMaker(TFigureDrawManagerMaker maker);
bool HasFigureDrawManagerMaker();

// What IGame::CreateFigureDrawManager answers: a draw manager made with exactly
// these arguments. Raises an error when no card module installed its maker.
RefPtr<IFigureDrawManager> MakeFigureDrawManager(TForm* owner, int32_t left,
                                                 TFigureMouseMoveHandler handler, int32_t gap,
                                                 int32_t cellSize, int32_t extra);

} // namespace diradev
