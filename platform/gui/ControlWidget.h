// The Qt widgets under our controls: each reports its events to its control
// before Qt handles them, and draws through it when the control draws itself.
// Internal to platform/gui.
#pragma once

#include "platform/gui/Controls.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

namespace diradev {

// What links a widget to its control, whatever the widget's Qt class.
class ControlLink {
  public:
    explicit ControlLink(TControl* control) : m_control(control) {}
    virtual ~ControlLink() = default;
    // The control is going; events from now on are Qt's alone.
    void Detach() { m_control = nullptr; }
    TControl* Control() const { return m_control; }

  protected:
    TControl* m_control;
};

template <class Base> class ControlWidget : public Base, public ControlLink {
  public:
    template <class... A>
    explicit ControlWidget(TControl* control, A&&... args)
        : Base(std::forward<A>(args)...), ControlLink(nullptr) {
        // The control is not built yet: it hears of events from here on.
        this->setMouseTracking(true);
        this->setAttribute(Qt::WA_NoMousePropagation);
        m_control = control;
    }

  protected:
    bool event(QEvent* e) override {
        if (m_control) {
            bool used = false;
            TControl* c = m_control;
            Guarded([&] { used = c->WidgetEvent(this, e); });
            if (used)
                return true;
        }
        return Base::event(e);
    }
    void paintEvent(QPaintEvent* e) override {
        if (m_control && m_control->PaintsItself()) {
            QPainter painter(this);
            TControl* c = m_control;
            Guarded([&] { c->Paint(painter); });
            return;
        }
        Base::paintEvent(e);
    }
};

// Detaches a widget made by ControlWidget from its control.
inline void DetachWidget(QWidget* widget) {
    if (auto* link = dynamic_cast<ControlLink*>(widget))
        link->Detach();
}

// The control of a widget made by ControlWidget, else null.
inline TControl* ControlOf(QObject* object) {
    auto* link = dynamic_cast<ControlLink*>(object);
    return link ? link->Control() : nullptr;
}

} // namespace diradev
