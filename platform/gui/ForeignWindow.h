// Windows of other programs, named by their X11 window id: the preview
// window the display settings hand over and the window the XScreenSaver
// daemon gives its display modules. The only user of Xlib.
#pragma once

#include "platform/gui/Graphics.h"

#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>

class QWidget;
class QWindow;

namespace diradev {

using TWindowId = std::uint64_t;

// False for 0, for an id that names no window and when there is no display.
bool IsForeignWindow(TWindowId window);
// Mapped, and every ancestor mapped too (IsWindowVisible).
bool IsForeignWindowVisible(TWindowId window);
// The window's outer rectangle in root coordinates, read from the X server
// (Qt answers 0 x 0 for windows it did not make). Empty when it is gone.
QRect GetForeignWindowRect(TWindowId window);
// The root window of the default screen, or 0 without a display.
TWindowId RootWindowId();

// A drawing surface on a foreign window (GetDC / ReleaseDC): text in the
// server's default font, drawn with an opaque background.
class TForeignCanvas {
  public:
    explicit TForeignCanvas(TWindowId window);
    ~TForeignCanvas();
    TForeignCanvas(const TForeignCanvas&) = delete;
    TForeignCanvas& operator=(const TForeignCanvas&) = delete;

    bool Valid() const { return m_gc != nullptr; }
    void SetTextColor(TColor color);
    void SetBackColor(TColor color);
    int TextWidth(const std::string& text) const;
    int TextHeight() const;
    // (x, y) is the top left corner of the text, as TextOut has it.
    void TextOut(int x, int y, const std::string& text);
    // Sends what was drawn to the server and waits until it is done.
    void Flush();

  private:
    TWindowId m_window;
    void* m_gc = nullptr;   // GC
    void* m_font = nullptr; // XFontStruct*
};

// Makes the top-level widget's window a child of the foreign window, at its
// top left corner. The widget keeps its Qt parent; only the native window
// moves. Call it after the widget's window flags are final: changing them
// later makes a new native window.
void EmbedInForeignWindow(QWidget* widget, TWindowId host);
// Makes the top-level widget's window a child of another of our windows.
void EmbedInWindow(QWidget* widget, QWidget* host);

} // namespace diradev
