#include "platform/gui/DestroyedWindows.h"

#include "platform/gui/NativeWindow.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>
#include <set>

namespace diradev {

namespace {

class Filter : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const bool error = event->response_type == 0;
        const xcb_window_t id = GoneWindow(event);
        if (!id)
            return false;
        if (m_gone.count(id))
            return error;
        // Qt forgets a window it destroys itself before the server reports it.
        QWidget* widget = QWidget::find(static_cast<WId>(id));
        if (!widget || widget->internalWinId() != static_cast<WId>(id))
            return false;
        m_gone.insert(id);
        // Not from inside Qt's event handling: the close may end the run.
        QTimer::singleShot(0, widget, [widget = QPointer<QWidget>(widget)] {
            if (widget)
                widget->close();
        });
        return error;
    }

  private:
    // The window an event says is gone: destroyed (reported to the window
    // itself, not to its parent), or named by a request that failed because
    // it no longer exists (a window that only we move hears nothing else).
    static xcb_window_t GoneWindow(xcb_generic_event_t* event) {
        const std::uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_DESTROY_NOTIFY) {
            auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            return destroyed->event == destroyed->window ? destroyed->window : 0;
        }
        if (kind == 0) {
            auto* error = reinterpret_cast<xcb_generic_error_t*>(event);
            if (error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE)
                return error->resource_id;
        }
        return 0;
    }

    std::set<xcb_window_t> m_gone;
};

std::unique_ptr<Filter> g_filter;

} // namespace

void WatchForDestroyedWindows() {
    if (g_filter || !OnXServer())
        return;
    g_filter = std::make_unique<Filter>();
    QCoreApplication::instance()->installNativeEventFilter(g_filter.get());
}

void StopWatchingDestroyedWindows() {
    if (!g_filter)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(g_filter.get());
    g_filter.reset();
}

} // namespace diradev
