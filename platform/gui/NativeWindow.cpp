#include "platform/gui/NativeWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace diradev {

namespace {

// Asked once per application: the look-up compares interface names.
QCoreApplication* g_asked = nullptr;
xcb_connection_t* g_connection = nullptr;

xcb_connection_t* Connection() {
    QCoreApplication* current = QCoreApplication::instance();
    if (current != g_asked) {
        g_asked = current;
        g_connection = nullptr;
        if (auto* app = qobject_cast<QGuiApplication*>(current)) {
            if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
                g_connection = x11->connection();
            QObject::connect(app, &QObject::destroyed, [] {
                g_asked = nullptr;
                g_connection = nullptr;
            });
        }
    }
    return g_connection;
}

// The widget's X window, when it is a window that has one already.
xcb_window_t XWindow(QWidget* window) {
    if (!window || !window->testAttribute(Qt::WA_WState_Created) || !window->windowHandle())
        return 0;
    return static_cast<xcb_window_t>(window->winId());
}

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

// The window's attributes, among them this connection's own event mask.
TReply<xcb_get_window_attributes_reply_t> Attributes(xcb_connection_t* c, xcb_window_t id) {
    return {xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr),
            &std::free};
}

} // namespace

bool OnXServer() {
    return Connection() != nullptr;
}

bool MoveNativeWindow(QWidget* window, int x, int y) {
    xcb_connection_t* c = Connection();
    xcb_window_t id = XWindow(window);
    if (!c || !id)
        return false;
    // Coordinates travel as 32-bit words; the server reads them as signed.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
    return true;
}

bool StopStructureEvents(QWidget* window) {
    xcb_connection_t* c = Connection();
    xcb_window_t id = XWindow(window);
    if (!c || !id)
        return false;
    // The mask is this connection's own selection on the window: Qt's.
    TReply<xcb_get_window_attributes_reply_t> attrs = Attributes(c, id);
    if (!attrs)
        return false;
    const std::uint32_t mask =
        attrs->your_event_mask & ~std::uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    if (mask != attrs->your_event_mask)
        xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    return true;
}

bool LeaveBlackToServer(QWidget* window) {
    xcb_connection_t* c = Connection();
    xcb_window_t id = XWindow(window);
    if (!c || !id)
        return false;
    TReply<xcb_get_window_attributes_reply_t> attrs = Attributes(c, id);
    TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!attrs || !geometry)
        return false;
    std::uint32_t black = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        if (it.data->root == geometry->root)
            black = it.data->black_pixel;
    // Values go in the order of their bits: background pixel, then events.
    const std::uint32_t values[] = {black, attrs->your_event_mask &
                                               ~std::uint32_t(XCB_EVENT_MASK_EXPOSURE)};
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // What lies bare now is painted at once.
    xcb_clear_area(c, 0, id, 0, 0, 0, 0);
    xcb_flush(c);
    return true;
}

bool NativeGeometry(QWidget* window, int& x, int& y, int& width, int& height) {
    xcb_connection_t* c = Connection();
    xcb_window_t id = XWindow(window);
    if (!c || !id)
        return false;
    TReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr),
                                       &std::free);
    if (!g)
        return false;
    x = g->x;
    y = g->y;
    width = g->width;
    height = g->height;
    return true;
}

} // namespace diradev
