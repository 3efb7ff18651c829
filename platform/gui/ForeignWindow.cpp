#include "platform/gui/ForeignWindow.h"

#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <mutex>

namespace diradev {

namespace {

// Our own connection: Qt's is XCB and keeps its own error handling. Opened on
// first use, closed when the process ends.
class TXConnection {
  public:
    ~TXConnection() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display* Get() {
        std::call_once(m_once, [this] { m_display = XOpenDisplay(nullptr); });
        return m_display;
    }

  private:
    std::once_flag m_once;
    Display* m_display = nullptr;
};

TXConnection g_connection;

Display* Dpy() {
    return g_connection.Get();
}

// Xlib's default handler ends the process on any error; a window that went
// away between two calls is normal here, so errors are counted instead.
int g_errors = 0;
int CountError(Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

class TErrorTrap {
  public:
    explicit TErrorTrap(Display* d) : m_display(d) {
        XSync(d, False);
        g_errors = 0;
        m_previous = XSetErrorHandler(CountError);
    }
    ~TErrorTrap() {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    bool Failed() {
        XSync(m_display, False);
        return g_errors != 0;
    }

  private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
};

bool Attributes(TWindowId window, XWindowAttributes& attributes) {
    Display* d = Dpy();
    if (!d || window == 0 || window > 0xFFFFFFFFu)
        return false;
    TErrorTrap trap(d);
    Status ok = XGetWindowAttributes(d, static_cast<Window>(window), &attributes);
    return ok != 0 && !trap.Failed();
}

unsigned long Pixel(Display* d, TColor color) {
    QColor c = ControlColor(color);
    XColor xc{};
    xc.red = static_cast<unsigned short>(c.red() * 257);
    xc.green = static_cast<unsigned short>(c.green() * 257);
    xc.blue = static_cast<unsigned short>(c.blue() * 257);
    xc.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &xc))
        return xc.pixel;
    return c.lightness() > 127 ? WhitePixel(d, DefaultScreen(d)) : BlackPixel(d, DefaultScreen(d));
}

} // namespace

bool IsForeignWindow(TWindowId window) {
    XWindowAttributes a;
    return Attributes(window, a);
}

bool IsForeignWindowVisible(TWindowId window) {
    XWindowAttributes a;
    return Attributes(window, a) && a.map_state == IsViewable;
}

QRect GetForeignWindowRect(TWindowId window) {
    XWindowAttributes a;
    if (!Attributes(window, a))
        return {};
    Display* d = Dpy();
    TErrorTrap trap(d);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, static_cast<Window>(window), a.root, 0, 0, &x, &y, &child);
    if (trap.Failed())
        return {};
    return QRect(x - a.border_width, y - a.border_width, a.width + 2 * a.border_width,
                 a.height + 2 * a.border_width);
}

TWindowId RootWindowId() {
    Display* d = Dpy();
    return d ? static_cast<TWindowId>(DefaultRootWindow(d)) : 0;
}

TForeignCanvas::TForeignCanvas(TWindowId window) : m_window(window) {
    if (!IsForeignWindow(window))
        return;
    Display* d = Dpy();
    TErrorTrap trap(d);
    GC gc = XCreateGC(d, static_cast<Window>(window), 0, nullptr);
    if (trap.Failed() || !gc)
        return;
    m_gc = gc;
    m_font = XQueryFont(d, XGContextFromGC(gc));
}

TForeignCanvas::~TForeignCanvas() {
    Display* d = Dpy();
    if (!d)
        return;
    TErrorTrap trap(d);
    if (m_font)
        XFreeFontInfo(nullptr, static_cast<XFontStruct*>(m_font), 1);
    if (m_gc)
        XFreeGC(d, static_cast<GC>(m_gc));
}

void TForeignCanvas::SetTextColor(TColor color) {
    if (m_gc)
        XSetForeground(Dpy(), static_cast<GC>(m_gc), Pixel(Dpy(), color));
}

void TForeignCanvas::SetBackColor(TColor color) {
    if (m_gc)
        XSetBackground(Dpy(), static_cast<GC>(m_gc), Pixel(Dpy(), color));
}

int TForeignCanvas::TextWidth(const std::string& text) const {
    if (!m_font)
        return 0;
    return XTextWidth(static_cast<XFontStruct*>(m_font), text.data(),
                      static_cast<int>(text.size()));
}

int TForeignCanvas::TextHeight() const {
    if (!m_font)
        return 0;
    auto* f = static_cast<XFontStruct*>(m_font);
    return f->ascent + f->descent;
}

void TForeignCanvas::TextOut(int x, int y, const std::string& text) {
    if (!m_gc)
        return;
    int ascent = m_font ? static_cast<XFontStruct*>(m_font)->ascent : 0;
    Display* d = Dpy();
    TErrorTrap trap(d);
    XDrawImageString(d, static_cast<Window>(m_window), static_cast<GC>(m_gc), x, y + ascent,
                     text.data(), static_cast<int>(text.size()));
}

void TForeignCanvas::Flush() {
    if (Display* d = Dpy())
        XSync(d, False);
}

void EmbedInForeignWindow(QWidget* widget, TWindowId host) {
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->winId();
    // The foreign window object lives as long as the widget's window.
    QWindow* foreign = QWindow::fromWinId(static_cast<WId>(host));
    QWindow* own = widget->windowHandle();
    foreign->setParent(nullptr);
    QObject::connect(own, &QObject::destroyed, foreign, [foreign] { foreign->deleteLater(); });
    own->setParent(foreign);
    own->setPosition(0, 0);
}

void EmbedInWindow(QWidget* widget, QWidget* host) {
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->winId();
    host->winId();
    widget->windowHandle()->setParent(host->windowHandle());
}

} // namespace diradev
