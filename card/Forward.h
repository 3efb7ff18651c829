// The stat card's classes by name, for headers that only pass them along.
#pragma once

namespace diradev {

class TDrawManager;
class TFigureDrawManager;
class TFigureDrawManager_BR;
class TformFigureStats;
class TStatsInfo;
class TStatsInfoArray;

} // namespace diradev
