// Our windows inside windows of other programs: the run inside the window
// that the XScreenSaver daemon (or its settings program) gives a display
// module, and the root window.
#pragma once

#include <cstdint>

class QWidget;

namespace diradev {

using TWindowId = std::uint64_t;

// Whether the X display named by $DISPLAY can be opened.
bool CanOpenDisplay();

// The root window of the default screen, or 0 without a display.
TWindowId RootWindowId();

// Makes the top-level widget's window a child of the foreign window, at its
// top left corner. The widget keeps its Qt parent; only the native window
// moves. Call it after the widget's window flags are final: changing them
// later makes a new native window.
void EmbedInForeignWindow(QWidget* widget, TWindowId host);
// Makes the top-level widget's window a child of another of our windows. On
// Wayland the widget becomes an ordinary child widget of the host instead,
// drawn into the host's surface.
void EmbedInWindow(QWidget* widget, QWidget* host);

} // namespace diradev
