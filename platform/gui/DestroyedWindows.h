// Our windows destroyed by another X client (`xdotool windowclose`, a
// client's XDestroyWindow): Qt goes on as if they were still there. Such a
// window is asked to close, as by its close box, so that a form lost this way
// ends like a closed one; the X server's errors about the window that is gone
// are not reported.
#pragma once

namespace diradev {

// Watches from now on, until StopWatchingDestroyedWindows; without an X
// server it does nothing.
void WatchForDestroyedWindows();
void StopWatchingDestroyedWindows();

} // namespace diradev
