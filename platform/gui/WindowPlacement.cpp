#include "platform/gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace diradev {

void MoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint) {
    if (!window)
        return;
    const QSize before = window->size();
    if (!window->isWindow()) {
        window->setGeometry(x, y, width, height);
    } else {
        // The frame's share of the outer size stays as it is.
        QRect frame = window->frameGeometry();
        QRect client = window->geometry();
        int extraW = frame.width() - client.width();
        int extraH = frame.height() - client.height();
        window->move(x, y);
        window->resize(std::max(0, width - extraW), std::max(0, height - extraH));
    }
    // A window that only moved keeps its picture: the window system and Qt
    // show it in the new place and draw what it uncovers. Painting it all
    // again on every step of a drifting card would cost the most of the run.
    if (repaint && window->size() != before)
        window->update();
}

QRect GetWindowRect(const QWidget* window) {
    return window ? window->frameGeometry() : QRect();
}

QSize PrimaryScreenSize() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(0, 0);
}

int ScreenWidth() {
    return PrimaryScreenSize().width();
}

int ScreenHeight() {
    return PrimaryScreenSize().height();
}

} // namespace diradev
