// A window of another program, known by its X11 window id: the preview window
// the display settings hand to a screen saver. The one user of Xlib; it keeps
// its own connection to the display named by $DISPLAY.
#pragma once

#include "platform/gui/Bitmap.h"

#include <QRect>

#include <cstdint>
#include <string_view>

namespace diradev {

class TForeignWindow {
  public:
    explicit TForeignWindow(std::uint32_t handle);
    ~TForeignWindow();
    TForeignWindow(const TForeignWindow&) = delete;
    TForeignWindow& operator=(const TForeignWindow&) = delete;

    std::uint32_t Handle() const { return m_handle; }
    // Whether a display could be reached at all; without one nothing is a window.
    bool Connected() const { return m_display != nullptr; }

    // IsWindow: the id names an existing window (0 never does).
    bool IsWindow();
    // IsWindowVisible: the window and all its ancestors are mapped.
    bool IsVisible();
    // GetWindowRect: its outer rectangle (border included) in screen
    // coordinates; empty when it is not a window.
    QRect WindowRect();

    // Drawing with the display's default font, as a window's device context
    // does: TextOut puts the text's top-left corner at (x, y) on an opaque
    // background. Nothing happens when the id is not a window.
    int TextWidth(std::string_view text);
    void TextOut(int x, int y, std::string_view text, TColor textColour, TColor background);
    // Sends what was drawn to the display.
    void Flush();

    // Asks the display to report the window's size changes, moves and end,
    // so that nobody has to ask it again and again. False when it is not a
    // window.
    bool WatchChanges();
    // The connection's file descriptor, readable when a report has come;
    // -1 without a display.
    int ConnectionFd() const;
    // Takes every report that has come, without waiting: whether one said
    // the window changed or went.
    bool TakeChanges();

  private:
    void* m_display = nullptr; // Display*, kept out of this header
    std::uint32_t m_handle;
};

} // namespace diradev
