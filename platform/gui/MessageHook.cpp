/*
 * Turns Qt input on native windows into Windows-style messages and runs queued messages through
 * the same dispatch. Input goes from eventFilter through Translate to the application's
 * DispatchMessage, whose answer decides whether Qt still handles the event. Queued messages go
 * from Post into Qt's event queue as MsgEvent objects, come back through the same filter and are
 * acted on in Deliver. Each carries a weak pointer that must still be live before its form is
 * touched.
 */
#include "platform/gui/MessageHook.h"

#include "platform/gui/ControlWidget.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace diradev {

namespace {

const QEvent::Type MsgEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Qt's letter and digit codes equal the Windows virtual-key codes, so they pass unchanged;
// function keys run on from 0x70, so F5 gives 0x74. A key with no entry gives 0.
uintptr_t VirtualKey(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<uintptr_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + static_cast<uintptr_t>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Meta:
        return 0x5B;
    default:
        return 0;
    }
}

// Null when no top-level widget owns the window or its control is not a form, so a translated
// message can have no form.
TForm* FormOfWindow(QWindow* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return dynamic_cast<TForm*>(ControlOf(w));
    return nullptr;
}

// Keeps the low 16 bits of each value, so a negative coordinate is stored in two's complement:
// (-1, 20) packs to 0x0014FFFF.
intptr_t MakeLParam(int low, int high) {
    return static_cast<intptr_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                 ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}

// Translates an input event for a window into the message it stands for;
// false for events the hook does not see.
bool Translate(QObject* receiver, QEvent* event, TMsg& msg) {
    // The cast to QWindow at the end relies on this test.
    if (!receiver->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The down, up and double-click messages of the left, right and middle buttons lie three
        // apart, so a right press becomes WM_LBUTTONDOWN + 3, which is WM_RBUTTONDOWN.
        int column = me->button() == Qt::RightButton ? 1 : me->button() == Qt::MiddleButton ? 2 : 0;
        switch (event->type()) {
        case QEvent::MouseMove:
            msg.message = WM_MOUSEMOVE;
            break;
        case QEvent::MouseButtonPress:
            msg.message = WM_LBUTTONDOWN + 3 * column;
            break;
        case QEvent::MouseButtonRelease:
            msg.message = WM_LBUTTONUP + 3 * column;
            break;
        default:
            msg.message = WM_LBUTTONDBLCLK + 3 * column;
            break;
        }
        uintptr_t keys = 0;
        if (me->buttons() & Qt::LeftButton)
            keys |= 0x01;
        if (me->buttons() & Qt::RightButton)
            keys |= 0x02;
        if (me->modifiers() & Qt::ShiftModifier)
            keys |= 0x04;
        if (me->modifiers() & Qt::ControlModifier)
            keys |= 0x08;
        if (me->buttons() & Qt::MiddleButton)
            keys |= 0x10;
        msg.wParam = keys;
        QPoint local = me->position().toPoint();
        msg.lParam = MakeLParam(local.x(), local.y());
        msg.pt = me->globalPosition().toPoint();
        msg.time = static_cast<uint32_t>(me->timestamp());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        bool alt = (ke->modifiers() & Qt::AltModifier) || ke->key() == Qt::Key_Alt ||
                   ke->key() == Qt::Key_F10;
        // Alt without Ctrl makes a key a system key, as does F10 on its own; with Ctrl held it
        // stays an ordinary key message.
        bool system = alt && !(ke->modifiers() & Qt::ControlModifier);
        bool down = event->type() == QEvent::KeyPress;
        msg.message =
            down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        msg.wParam = VirtualKey(ke->key());
        // Windows key flags: repeat count 1 in the low bits, bit 29 for Alt, bit 30 for a key
        // already down, bit 31 for a release. Alt+A repeating gives 0x60000001, a plain release
        // 0xC0000001.
        uint32_t l = 1;
        if ((ke->modifiers() & Qt::AltModifier) || ke->key() == Qt::Key_Alt)
            l |= 1u << 29;
        if (down && ke->isAutoRepeat())
            l |= 1u << 30;
        if (!down)
            l |= 3u << 30;
        msg.lParam = static_cast<intptr_t>(l);
        msg.pt = QCursor::pos();
        msg.time = static_cast<uint32_t>(ke->timestamp());
        break;
    }
    case QEvent::Wheel:
        msg.message = WM_MOUSEWHEEL;
        msg.pt = QCursor::pos();
        // Screen coordinates, unlike the window coordinates of the move and button messages.
        msg.lParam = MakeLParam(msg.pt.x(), msg.pt.y());
        break;
    default:
        return false;
    }
    msg.window = static_cast<QWindow*>(receiver);
    msg.form = FormOfWindow(msg.window);
    return true;
}

} // namespace

class TApplication::MessageHook::MsgEvent : public QEvent {
  public:
    MsgEvent(const TMsg& msg, std::weak_ptr<void> alive)
        : QEvent(MsgEventType), m_msg(msg), m_alive(std::move(alive)) {}
    TMsg m_msg;
    std::weak_ptr<void> m_alive;
};

void TApplication::MessageHook::Post(const TMsg& msg, std::weak_ptr<void> alive) {
    // Qt's event queue owns the new event and deletes it after delivery.
    QCoreApplication::postEvent(this, new MsgEvent(msg, std::move(alive)));
}

bool TApplication::MessageHook::eventFilter(QObject* receiver, QEvent* event) {
    if (event->type() == MsgEventType) {
        auto* me = static_cast<MsgEvent*>(event);
        Guarded([&] { Deliver(*me); });
        return true;
    }
    // Every event of the process passes here (40 timer events a second while
    // the saver runs): only input to a window goes further.
    if (!receiver->isWindowType())
        return false;
    TMsg msg;
    if (!m_app->OnMessage && m_app->m_events.empty())
        return false;
    if (!Translate(receiver, event, msg))
        return false;
    // Stays false unless the dispatch reports the message handled, and Qt then gets the event as
    // usual.
    bool handled = false;
    Guarded([&] { handled = m_app->DispatchMessage(msg); });
    return handled;
}

void TApplication::MessageHook::Deliver(MsgEvent& event) {
    TMsg msg = event.m_msg;
    // Checked before any use of msg.form, a plain pointer that does not show whether the form
    // still exists.
    if (event.m_alive.expired())
        return;
    if (msg.message == ReleaseMessage) {
        msg.form->Free();
        return;
    }
    // Dispatching can run code that frees the form, so its lifetime is checked again before the
    // default action.
    if (m_app->DispatchMessage(msg) || event.m_alive.expired() || !msg.form)
        return;
    switch (msg.message) {
    case WM_CLOSE:
        msg.form->Close();
        break;
    case WM_ACTIVATE:
        if (msg.wParam != 0)
            msg.form->BringToFront();
        break;
    default:
        break;
    }
}

} // namespace diradev
