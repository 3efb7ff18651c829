// Starting and stopping the game layer the one way every program does: the
// saver's entry point and the inspection tool share it, so what the tool
// shows is what the saver would show.
#pragma once

#include "game/GlobalSingletons.h"

#include <optional>
#include <string>

namespace diradev {

// Stores a new game singleton in Game, creates the configuration store and
// sets its stat type to 1. With a data file, the master list is read from that
// file's bytes instead of the embedded figure data (EFileError when it cannot
// be read; nothing is started then).
void StartGame(const std::optional<std::string>& dataFile = std::nullopt);

// Reads Game's master list now rather than on its first use, and hands back
// the memory of the embedded figure data, which nothing reads again. A
// program calls it before it builds its windows, so that the reading's
// temporary memory is reused by them instead of adding to the peak.
RefPtr<IFigList> ReadMasterList();

// Clears Game and drops the configuration store.
void StopGame();

} // namespace diradev
