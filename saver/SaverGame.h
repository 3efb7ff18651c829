// The figures the saver shows: random ones of the game's master list.
#pragma once

#include "core/Interface.h"
#include "game/Forward.h"

#include <cstdint>
#include <functional>

namespace diradev {

using TRandomBetween = std::function<std::int32_t(std::int32_t a, std::int32_t b)>;
// Draws master-list indexes with rr(0, Count) until the figure has clicks and
// is not derived. Raises an error when the list holds no such figure.
RefPtr<IFigure> PickSaverFigure(const TRandomBetween& rr);

} // namespace diradev
