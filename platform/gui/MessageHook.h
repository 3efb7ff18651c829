// The application-wide message hook: an event filter on the whole
// QApplication that shows every window's pointer, button and key input to
// the application as a message before it is handled, and delivers the
// messages queued for forms. Internal to platform/gui.
#pragma once

#include "platform/gui/Forms.h"

#include <QObject>
#include <cstdint>
#include <memory>

namespace diradev {

// Queued by TForm::Release: the hook frees the form.
inline constexpr uint32_t ReleaseMessage = 0x7FFF0001u;

class TApplication::MessageHook : public QObject {
  public:
    explicit MessageHook(TApplication* app) : m_app(app) {}

    // Queues a message for its form; it is dropped when `alive` has expired
    // by the time it comes up.
    void Post(const TMsg& msg, std::weak_ptr<void> alive);

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    class MsgEvent;
    void Deliver(MsgEvent& event);

    TApplication* m_app;
};

} // namespace diradev
