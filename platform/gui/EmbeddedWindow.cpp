#include "platform/gui/EmbeddedWindow.h"

#include "platform/gui/WindowSystem.h"

#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>

namespace diradev {

bool CanOpenDisplay() {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XCloseDisplay(d);
    return true;
}

TWindowId RootWindowId() {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 0;
    TWindowId root = static_cast<TWindowId>(DefaultRootWindow(d));
    XCloseDisplay(d);
    return root;
}

void EmbedInForeignWindow(QWidget* widget, TWindowId host) {
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->winId();
    QWindow* foreign = QWindow::fromWinId(static_cast<WId>(host));
    QWindow* own = widget->windowHandle();
    // The foreign window's object goes once our window is gone; deleting it
    // first would take our window with it.
    QObject::connect(own, &QObject::destroyed, foreign, [foreign] { foreign->deleteLater(); });
    own->setParent(foreign);
    own->setPosition(0, 0);
}

void EmbedInWindow(QWidget* widget, QWidget* host) {
    if (OnWayland()) {
        // A child surface moves only with its parent's next frame, which a
        // window that shows nothing new never sends: there the widget is
        // drawn into the host's own surface instead.
        widget->setParent(host, Qt::Widget);
        return;
    }
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->winId();
    host->winId();
    widget->windowHandle()->setParent(host->windowHandle());
}

} // namespace diradev
