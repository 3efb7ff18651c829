// The game's answers to the configuration store, which lies below the game
// and so cannot ask it directly.
#pragma once

#include "game/GlobalSingletons.h"

namespace diradev {

// Installs game as what the store asks for its file name, names and default
// colours; a null game removes it.
void LinkConfigToGame(const RefPtr<IGame>& game);

} // namespace diradev
