// The game layer as the saver starts and uses it: the game singleton, its
// title and the figures of its master list. Figures cross this seam as plain
// interfaces, so that window code needs none of the game's headers.
#pragma once

#include "core/Interface.h"

#include <cstdint>
#include <functional>
#include <string>

namespace diradev {

// Creates the game singleton, stores it in Game and primes the
// configuration store (stat type 1), as every program of the game does.
void StartSaverGame();
// Releases the game singleton and the configuration store.
void StopSaverGame();
std::string SaverGameTitle();

using TRandomBetween = std::function<std::int32_t(std::int32_t a, std::int32_t b)>;
// Draws master-list indexes with rr(0, Count) until the figure has clicks and
// is not derived. Raises an error when the list holds no such figure.
RefPtr<IInterface> PickSaverFigure(const TRandomBetween& rr);

} // namespace diradev
