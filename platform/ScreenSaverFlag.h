// The system's "a screen saver is running" flag (SPI_SETSCREENSAVERRUNNING).
// Linux has no such flag to tell; the layer keeps it so that tests can see it.
#pragma once

namespace diradev {

// Sets the flag; answers its previous state.
bool SetScreenSaverRunning(bool running);
bool IsScreenSaverRunning();

} // namespace diradev
