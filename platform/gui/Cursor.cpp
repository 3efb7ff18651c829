#include "platform/gui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace diradev {

namespace {
int g_displayCount = 0;
bool g_overridden = false; // our blank override cursor is on the stack

void Apply() {
    if (!QGuiApplication::instance())
        return;
    bool hide = g_displayCount < 0;
    if (hide && !g_overridden) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        g_overridden = true;
    } else if (!hide && g_overridden) {
        QGuiApplication::restoreOverrideCursor();
        g_overridden = false;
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
