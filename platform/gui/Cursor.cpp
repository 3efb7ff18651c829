#include "platform/gui/Cursor.h"

#include "platform/gui/WindowSystem.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

#include <memory>

namespace diradev {

namespace {
int g_displayCount = 0;
bool g_overridden = false; // our blank override cursor is on the stack

// A Wayland compositor shows its own pointer over a surface the pointer
// enters until the client names one, and Qt names it again only when its
// shape changes: a blank cursor set before the pointer came is never sent.
// On each entry the shape changes and comes back.
class TBlankOnEnter : public QObject {
  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Enter && receiver->isWindowType() && g_overridden) {
            QGuiApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
            QGuiApplication::changeOverrideCursor(QCursor(Qt::BlankCursor));
        }
        return false;
    }
};
std::unique_ptr<TBlankOnEnter> g_blankOnEnter;

void Apply() {
    if (!QGuiApplication::instance())
        return;
    bool hide = g_displayCount < 0;
    if (hide && !g_overridden) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        g_overridden = true;
        if (OnWayland() && !g_blankOnEnter) {
            g_blankOnEnter = std::make_unique<TBlankOnEnter>();
            QCoreApplication::instance()->installEventFilter(g_blankOnEnter.get());
        }
    } else if (!hide && g_overridden) {
        QGuiApplication::restoreOverrideCursor();
        g_overridden = false;
        if (g_blankOnEnter) {
            QCoreApplication::instance()->removeEventFilter(g_blankOnEnter.get());
            g_blankOnEnter.reset();
        }
    }
}
} // namespace

int ShowCursor(bool show) {
    g_displayCount += show ? 1 : -1;
    Apply();
    return g_displayCount;
}

int CursorDisplayCount() {
    return g_displayCount;
}

bool IsCursorHidden() {
    return g_displayCount < 0;
}

QPoint GetCursorPos() {
    return QCursor::pos();
}

void SetCursorPos(const QPoint& position) {
    QCursor::setPos(position);
}

} // namespace diradev
