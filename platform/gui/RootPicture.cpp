/*
 * Keeps a picture as a pixmap on the X server and copies it into a window over a private Xlib
 * connection. SetPicture converts and uploads the image once; Draw, which MoveTo and TakeReports
 * use too, only asks the server to copy it. m_place and m_size hold the rectangle last drawn, so a
 * change reads the old one first, then blackens what the new one leaves bare. Nothing here runs by
 * itself: the caller watches ConnectionFd and calls TakeReports.
 */
#include "platform/gui/RootPicture.h"

#include "core/Exception.h"

#include <QRegion>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

namespace diradev {

namespace {

Display* D(void* p) {
    return static_cast<Display*>(p);
}

GC G(void* p) {
    return static_cast<GC>(p);
}

// Where a colour channel of 0..255 goes in a pixel of the visual.
struct TChannel {
    unsigned long Mask = 0;
    int Shift = 0;
    int Bits = 0;
    explicit TChannel(unsigned long mask) : Mask(mask) {
        // The zeros below the field give Shift and the run of ones gives Bits: a mask of 0x07E0
        // yields 5 and 6. Testing mask itself ends the loop for a zero mask.
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++Shift;
        }
        while (mask & 1) {
            mask >>= 1;
            ++Bits;
        }
    }
    unsigned long Of(int value) const {
        if (Bits == 0)
            return 0;
        // A narrow field keeps the top bits: 200 in 5 bits is 200 >> 3 = 25. A wider one moves the
        // value up: 255 in 10 bits becomes 1020.
        unsigned long v = static_cast<unsigned long>(value) >> (Bits >= 8 ? 0 : 8 - Bits);
        if (Bits > 8)
            v <<= Bits - 8;
        return (v << Shift) & Mask;
    }
};

// A failed request on a window that went away must not end the process,
// as Xlib's default handler would.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

TRootPicture::TRootPicture(std::uint64_t window) : m_window(window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        throw Exception("Cannot open the X display to draw into its root window");
    m_display = d;
    // Xlib has one error handler for the whole process, so this holds for its other connections
    // too. It must be set before the first request on the window, so that a bad window makes
    // XGetWindowAttributes return 0.
    XSetErrorHandler(IgnoreError);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, m_window, &attrs)) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        XCloseDisplay(d);
        m_display = nullptr;
        throw Exception("There is no window to draw into");
    }
    m_black = BlackPixel(d, DefaultScreen(d));
    XGCValues values{};
    values.foreground = m_black;
    // Otherwise each XCopyArea from the pixmap would send an event back and wake the reader of
    // ConnectionFd for nothing.
    values.graphics_exposures = False;
    // Drawing is clipped by the window's children: other programs' windows
    // stay above what we draw.
    values.subwindow_mode = ClipByChildren;
    m_gc = XCreateGC(d, m_window, GCForeground | GCGraphicsExposures | GCSubwindowMode, &values);
    // Our own selection on the window; others keep theirs.
    XSelectInput(d, m_window, ExposureMask | StructureNotifyMask);
    FillBlack(0, 0, attrs.width, attrs.height);
    XFlush(d);
}

TRootPicture::~TRootPicture() {
    if (!m_display)
        return;
    Display* d = D(m_display);
    XSelectInput(d, m_window, NoEventMask);
    // The window's own background (a desktop's colour or picture) again.
    XClearWindow(d, m_window);
    if (m_pixmap)
        XFreePixmap(d, m_pixmap);
    XFreeGC(d, G(m_gc));
    XCloseDisplay(d);
}

QSize TRootPicture::WindowSize() {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(D(m_display), m_window, &attrs))
        return {};
    return QSize(attrs.width, attrs.height);
}

void TRootPicture::FillBlack(int x, int y, int w, int h) {
    // Xlib takes unsigned sizes; a negative one would become a huge rectangle.
    if (w > 0 && h > 0)
        XFillRectangle(D(m_display), m_window, G(m_gc), x, y, static_cast<unsigned>(w),
                       static_cast<unsigned>(h));
}

void TRootPicture::SetPicture(const QImage& picture, QPoint place) {
    Display* d = D(m_display);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    // Taken before m_place and m_size change, for the blackening below.
    const QRect old(m_place, m_size);

    if (m_pixmap)
        XFreePixmap(d, m_pixmap);
    m_pixmap = 0;
    m_place = place;
    m_size = QSize(w, h);
    if (w > 0 && h > 0) {
        m_pixmap = XCreatePixmap(d, m_window, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                 static_cast<unsigned>(depth));
        XImage* image = XCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                     static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
        if (!image)
            throw Exception("Cannot make a picture of " + std::to_string(w) + " x " +
                            std::to_string(h) + " pixels for the X server");
        // bytes_per_line includes the padding of each line to 32 bits, so it can exceed the
        // width's own bytes.
        std::vector<char> data(static_cast<size_t>(image->bytes_per_line) * h);
        image->data = data.data();
        const bool trueColour = visual->c_class == TrueColor || visual->c_class == DirectColor;
        const TChannel red(visual->red_mask), green(visual->green_mask), blue(visual->blue_mask);
        const unsigned long white = WhitePixel(d, screen);
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb p = line[x];
                unsigned long pixel;
                // Without colour masks the picture turns black and white: a grey of 128 or more
                // becomes white.
                if (trueColour)
                    pixel = red.Of(qRed(p)) | green.Of(qGreen(p)) | blue.Of(qBlue(p));
                else
                    pixel = qGray(p) > 127 ? white : m_black;
                XPutPixel(image, x, y, pixel);
            }
        }
        XPutImage(d, m_pixmap, G(m_gc), image, 0, 0, 0, 0, static_cast<unsigned>(w),
                  static_cast<unsigned>(h));
        image->data = nullptr; // ours, freed with the vector
        XDestroyImage(image);
    }
    // Only the uncovered part is filled: a picture 100 wide moved from x 0 to x 10 leaves one
    // strip 10 wide. The overlap never flashes black.
    for (const QRect& r : QRegion(old).subtracted(QRegion(QRect(m_place, m_size))))
        FillBlack(r.x(), r.y(), r.width(), r.height());
    Draw();
    XFlush(d);
}

void TRootPicture::MoveTo(int x, int y) {
    const QRect old(m_place, m_size);
    m_place = QPoint(x, y);
    for (const QRect& r : QRegion(old).subtracted(QRegion(QRect(m_place, m_size))))
        FillBlack(r.x(), r.y(), r.width(), r.height());
    Draw();
    XFlush(D(m_display));
}

void TRootPicture::Draw() {
    if (m_pixmap)
        XCopyArea(D(m_display), m_pixmap, m_window, G(m_gc), 0, 0,
                  static_cast<unsigned>(m_size.width()), static_cast<unsigned>(m_size.height()),
                  m_place.x(), m_place.y());
}

int TRootPicture::ConnectionFd() const {
    return ConnectionNumber(D(m_display));
}

bool TRootPicture::TakeReports() {
    Display* d = D(m_display);
    bool exposed = false, resized = false;
    // The queue must be emptied: events Xlib has already read no longer make the descriptor
    // readable. XPending keeps XNextEvent from blocking.
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == Expose && e.xexpose.window == m_window) {
            FillBlack(e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height);
            exposed = true;
        } else if (e.type == ConfigureNotify && e.xconfigure.window == m_window) {
            resized = true;
        }
    }
    // Several exposed rectangles are blackened one by one, but one copy of the picture covers them
    // all.
    if (exposed)
        Draw();
    XFlush(d);
    return resized;
}

} // namespace diradev
