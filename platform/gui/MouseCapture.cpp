/*
 * Remembers one captured widget and grabs the mouse for it, at once if it is visible, otherwise
 * through an event filter when it is shown. A QPointer holds the widget, so it reads as null once
 * destroyed.
 */
#include "platform/gui/MouseCapture.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace diradev {

namespace {

// Grabs the mouse for its window when the window is shown.
class TGrabOnShow : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter stays installed after the first show, so showing the window again grabs
        // again.
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched))
                w->grabMouse();
        return false;
    }
};

QPointer<QWidget> g_capture;
std::unique_ptr<TGrabOnShow> g_filter;

void DropFilter() {
    if (g_filter && g_capture)
        g_capture->removeEventFilter(g_filter.get());
    g_filter.reset();
}

} // namespace

void SetCapture(QWidget* window) {
    ReleaseCapture();
    if (!window)
        return;
    g_capture = window;
    if (window->isVisible()) {
        window->grabMouse();
        return;
    }
    g_filter = std::make_unique<TGrabOnShow>();
    window->installEventFilter(g_filter.get());
}

void ReleaseCapture() {
    // Must come before g_capture is cleared, since the filter is removed through it.
    DropFilter();
    if (g_capture && QWidget::mouseGrabber() == g_capture)
        g_capture->releaseMouse();
    g_capture = nullptr;
}

QWidget* GetCapture() {
    return g_capture;
}

} // namespace diradev
