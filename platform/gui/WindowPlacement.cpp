#include "platform/gui/WindowPlacement.h"

#include "platform/gui/ControlWidget.h"
#include "platform/gui/Forms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace diradev {

void MoveWindow(TForm& form, int x, int y, int width, int height, bool repaint) {
    // A form knows its frame, its size limits and the cheapest way to move.
    QWidget* window = form.Widget();
    const QSize before = window->size();
    form.SetBounds(x, y, width, height);
    if (repaint && window->size() != before)
        window->update();
}

void MoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint) {
    if (!window)
        return;
    if (auto* form = window->isWindow() ? dynamic_cast<TForm*>(ControlOf(window)) : nullptr) {
        MoveWindow(*form, x, y, width, height, repaint);
        return;
    }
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
    if (!window)
        return QRect();
    if (auto* form = window->isWindow()
                         ? dynamic_cast<TForm*>(ControlOf(const_cast<QWidget*>(window)))
                         : nullptr)
        return QRect(form->Left(), form->Top(), form->Width(), form->Height());
    return window->frameGeometry();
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
