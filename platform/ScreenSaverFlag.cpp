/*
 * Keeps one process-wide flag, false at start; setting it hands back the earlier value.
 */
#include "platform/ScreenSaverFlag.h"

namespace diradev {

namespace {
bool g_running = false;
}

bool SetScreenSaverRunning(bool running) {
    bool previous = g_running;
    g_running = running;
    return previous;
}

bool IsScreenSaverRunning() {
    return g_running;
}

} // namespace diradev
