/*
 * Queries, watches and draws on an X11 window that belongs to another client, over a private
 * connection opened in the constructor and closed in the destructor. Requests that name the window
 * run inside an error trap, so a window that is gone shows up as a false, empty or zero result
 * instead of ending the process. The error handler and the counter are process-wide, so traps have
 * to nest strictly and stay on one thread. WatchChanges must succeed before TakeChanges has
 * anything to report; in between, ConnectionFd gives the descriptor to wait on.
 */
#include "platform/gui/ForeignWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace diradev {

namespace {

// Xlib's default error handler ends the process, and a foreign window may
// vanish at any moment; errors are caught and counted instead.
int g_errors = 0;

// Xlib ignores the returned value; what counts is that the handler comes back at all.
int CountError(Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

// Scope in which X errors are counted. Requests are buffered and their errors arrive later, so
// both edges of the scope make a round trip to tell errors caused inside from those caused
// outside.
class TErrorTrap {
  public:
    explicit TErrorTrap(Display* d) : m_display(d) {
        // Errors of earlier requests are drained first: they belong to the previous handler and
        // must not count here.
        XSync(d, False);
        m_before = g_errors;
        m_old = XSetErrorHandler(CountError);
    }
    ~TErrorTrap() {
        // Requests still under way may yet fail, so their errors are collected before the old
        // handler is back in place.
        XSync(m_display, False);
        XSetErrorHandler(m_old);
    }
    // Costs a round trip on each call. The count is compared with the one at entry, so errors seen
    // in an inner trap fail the outer one too.
    bool Failed() {
        XSync(m_display, False);
        return g_errors != m_before;
    }

  private:
    Display* m_display;
    XErrorHandler m_old;
    int m_before;
};

Display* D(void* p) {
    return static_cast<Display*>(p);
}

// The colour holds red in its low byte, then green, then blue. Multiplying by 257 spreads 8 bits
// over X's 16: 255 becomes 65535 and 128 becomes 32896.
unsigned long PixelOf(Display* d, Colormap map, TColor c) {
    XColor xc{};
    xc.red = static_cast<unsigned short>((c & 0xFF) * 257);
    xc.green = static_cast<unsigned short>(((c >> 8) & 0xFF) * 257);
    xc.blue = static_cast<unsigned short>(((c >> 16) & 0xFF) * 257);
    xc.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(d, map, &xc))
        return xc.pixel;
    // No colour cell could be had: the channel sum, at most 765, picks the nearer extreme. Red
    // plus green at full gives 510 and turns white; pure red gives 255 and turns black.
    int screen = DefaultScreen(d);
    return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) > 382 ? WhitePixel(d, screen)
                                                                     : BlackPixel(d, screen);
}

} // namespace

// The id is stored unchecked. A failed open leaves the display null, which the methods test before
// they use it.
TForeignWindow::TForeignWindow(std::uint32_t handle) : m_handle(handle) {
    m_display = XOpenDisplay(nullptr);
}

TForeignWindow::~TForeignWindow() {
    if (m_display)
        XCloseDisplay(D(m_display));
}

bool TForeignWindow::IsWindow() {
    if (!m_display || m_handle == 0)
        return false;
    TErrorTrap trap(D(m_display));
    XWindowAttributes attrs;
    Status ok = XGetWindowAttributes(D(m_display), m_handle, &attrs);
    return ok && !trap.Failed();
}

bool TForeignWindow::IsVisible() {
    if (!m_display || m_handle == 0)
        return false;
    TErrorTrap trap(D(m_display));
    XWindowAttributes attrs;
    // IsViewable: mapped, and so are all its ancestors.
    Status ok = XGetWindowAttributes(D(m_display), m_handle, &attrs);
    // The attributes are filled in only on success, so map_state is read last.
    return ok && !trap.Failed() && attrs.map_state == IsViewable;
}

QRect TForeignWindow::WindowRect() {
    if (!m_display || m_handle == 0)
        return QRect();
    Display* d = D(m_display);
    TErrorTrap trap(d);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, m_handle, &attrs) || trap.Failed())
        return QRect();
    int x = 0, y = 0;
    Window child;
    if (!XTranslateCoordinates(d, m_handle, attrs.root, 0, 0, &x, &y, &child) || trap.Failed())
        return QRect();
    // The translated point lies inside the border, so the border is added on each side. An inner
    // corner at (100, 50) with size 200 by 150 and border 2 gives (98, 48) and 204 by 154.
    int b = attrs.border_width;
    return QRect(x - b, y - b, attrs.width + 2 * b, attrs.height + 2 * b);
}

bool TForeignWindow::WatchChanges() {
    if (!m_display || m_handle == 0)
        return false;
    Display* d = D(m_display);
    TErrorTrap trap(d);
    // Our own selection on the window; its owner's stays as it is.
    XSelectInput(d, m_handle, StructureNotifyMask);
    // The round trip made here also sends the selection to the server.
    return !trap.Failed();
}

int TForeignWindow::ConnectionFd() const {
    return m_display ? ConnectionNumber(D(m_display)) : -1;
}

bool TForeignWindow::TakeChanges() {
    if (!m_display)
        return false;
    Display* d = D(m_display);
    bool changed = false;
    // Reads what the socket holds without blocking.
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case ConfigureNotify:
        case DestroyNotify:
        case UnmapNotify:
        case MapNotify:
        case ReparentNotify:
            // Draining goes on after a hit; otherwise old reports would keep the descriptor
            // readable.
            changed = changed || e.xany.window == m_handle;
            break;
        default:
            break;
        }
    }
    return changed;
}

int TForeignWindow::TextWidth(std::string_view text) {
    if (!IsWindow() || text.empty())
        return 0;
    Display* d = D(m_display);
    TErrorTrap trap(d);
    GC gc = XCreateGC(d, m_handle, 0, nullptr);
    int width = 0;
    // The graphics context was given no font, so asking for its font yields the metrics of the
    // default one. Without an answer the width stays 0.
    if (XFontStruct* font = XQueryFont(d, XGContextFromGC(gc))) {
        width = XTextWidth(font, text.data(), static_cast<int>(text.size()));
        // Only the description is freed, since no font was loaded here.
        XFreeFontInfo(nullptr, font, 1);
    }
    XFreeGC(d, gc);
    return trap.Failed() ? 0 : width;
}

void TForeignWindow::TextOut(int x, int y, std::string_view text, TColor textColour,
                             TColor background) {
    if (!IsWindow() || text.empty())
        return;
    Display* d = D(m_display);
    TErrorTrap trap(d);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, m_handle, &attrs))
        return;
    GC gc = XCreateGC(d, m_handle, 0, nullptr);
    // Pixel values have a meaning only within a colormap, so both colours are allocated in the
    // window's own.
    XSetForeground(d, gc, PixelOf(d, attrs.colormap, textColour));
    XSetBackground(d, gc, PixelOf(d, attrs.colormap, background));
    // X places text by its baseline, callers by its top: with y 10 and ascent 11 the baseline is
    // at 21.
    int ascent = 0;
    if (XFontStruct* font = XQueryFont(d, XGContextFromGC(gc))) {
        ascent = font->ascent;
        XFreeFontInfo(nullptr, font, 1);
    }
    // Image strings fill their cell with the background: the opaque mode.
    XDrawImageString(d, m_handle, gc, x, y + ascent, text.data(), static_cast<int>(text.size()));
    XFreeGC(d, gc);
    XFlush(d);
}

void TForeignWindow::Flush() {
    if (m_display)
        XFlush(D(m_display));
}

} // namespace diradev
