// The game layer's classes by name, for headers that only pass them along.
#pragma once

namespace diradev {

class IArmyQuickStats;
class IFigList;
class IFigure;
class IFigureDrawManager;
class IGame;
struct TDialCell;
class TFigList;
class TFigListArmy;
class TFigListInventory;
class TFigListMaster;
class TFigListTrade;
class TFigure;
class TFigureBR;
class TGame;
class TGameBase;

} // namespace diradev
