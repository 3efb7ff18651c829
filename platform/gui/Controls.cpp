/*
 * Implements component ownership and the shared behaviour of controls on top of Qt widgets. Two
 * structures run side by side: a keeper holds its components in unique_ptrs, while a parent lists
 * raw pointers to the children laid out on its widget. Create hands a new component to Adopt,
 * SetParent may move its keeping to the parent, and Free or the keeper's end runs
 * BeforeDestruction ahead of the destructors. Font and colour changes run down to children that
 * follow their parent, and changes of extent or visibility run up through ChildChanged. Qt events
 * reach the handlers through WidgetEvent.
 */
#include "platform/gui/Controls.h"

#include "core/Exception.h"
#include "platform/gui/ControlWidget.h"
#include "platform/gui/CrashReporter.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtText.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

namespace diradev {

// Being noexcept, it ends the program through std::terminate if keeping or reporting the exception
// throws in turn.
void Guarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        if (TApplication* app = TApplication::Instance()) {
            app->KeepException(std::current_exception());
            return;
        }
        ReportFatalError(std::current_exception());
    }
}

// --- TComponent ---------------------------------------------------------------

TComponent::TComponent(TComponent* owner) : m_owner(owner) {}

// Finds the list already empty when a derived destructor has called DestroyComponents.
TComponent::~TComponent() {
    DestroyComponents();
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError(Format("List index out of bounds (%d)", index));
    return m_components[static_cast<size_t>(index)].get();
}

// Looks through the components kept directly here, not through theirs. Case matters, the earliest
// kept of several equal names wins, and an empty name finds nothing, so unnamed components are
// never matched.
TComponent* TComponent::FindComponent(const std::string& name) const {
    for (const auto& c : m_components)
        if (!name.empty() && c->m_name == name)
            return c.get();
    return nullptr;
}

// The keeper can differ from the owner: without an owner the application object keeps the
// component while Owner() stays null. The component arrives by value, so either throw below also
// destroys it.
void TComponent::Adopt(TComponent* owner, std::unique_ptr<TComponent> component) {
    TComponent* keeper = owner ? owner : TApplication::Instance();
    if (!keeper)
        throw Exception("A component without owner needs the application object");
    if (keeper->m_destroying)
        throw Exception("Cannot create a component on a component being destroyed");
    component->m_keeper = keeper;
    keeper->m_components.push_back(std::move(component));
}

// Hands ownership to the caller, so dropping the result destroys the component. Null means it was
// not kept here.
std::unique_ptr<TComponent> TComponent::Release(TComponent* component) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == m_components.end())
        return nullptr;
    std::unique_ptr<TComponent> out = std::move(*it);
    m_components.erase(it);
    out->m_keeper = nullptr;
    return out;
}

// Does nothing for a component without a keeper, such as one on the stack, or when the new keeper
// is already being destroyed. Owner() is not changed by the move.
void TComponent::KeepWith(TComponent* keeper) {
    if (!m_keeper || !keeper || keeper == m_keeper || keeper->m_destroying)
        return;
    std::unique_ptr<TComponent> self = m_keeper->Release(this);
    if (!self)
        return;
    m_keeper = keeper;
    keeper->m_components.push_back(std::move(self));
}

void TComponent::RunBeforeDestruction() {
    if (m_destroying)
        return;
    // Set before the virtual call, so that a handler calling Free on this component returns at
    // once and the hook cannot run twice.
    m_destroying = true;
    BeforeDestruction();
}

void TComponent::DestroyComponents() {
    // Components kept in the order A, B, C go as C, B, A. Each leaves the list before its hook
    // runs and the end of the list is read anew each time, so a hook may free a sibling without
    // upsetting the loop.
    while (!m_components.empty()) {
        std::unique_ptr<TComponent> c = std::move(m_components.back());
        m_components.pop_back();
        c->m_keeper = nullptr;
        c->RunBeforeDestruction();
        c.reset();
    }
}

void TComponent::Free() {
    if (m_destroying)
        return;
    if (!m_keeper)
        throw Exception("Only a component made by Create can be freed");
    TComponent* keeper = m_keeper;
    RunBeforeDestruction();
    // The destroy handlers may have moved or freed it already.
    if (m_keeper == keeper) {
        std::unique_ptr<TComponent> self = keeper->Release(this);
        // This deletes the object whose method is running; nothing after it may touch a member.
        self.reset();
    } else if (m_keeper) {
        std::unique_ptr<TComponent> self = m_keeper->Release(this);
        self.reset();
    }
}

// --- TControl -----------------------------------------------------------------

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner) {
    m_font.OnChange = [this] {
        // The flag is up only while ParentFontChanged copies the parent's font; a change at any
        // other time is the control's own and stops it following the parent.
        if (!m_fontFromParent)
            m_parentFont = false;
        FontChanged();
    };
    if (widget)
        SetWidget(widget);
}

void TControl::SetWidget(QWidget* widget) {
    m_widget = widget;
    widget->setFont(m_font.ToQFont());
}

// Leaves the parent's list first so that no dangling pointer stays there. The widget is detached
// before its deletion, so events Qt sends meanwhile no longer reach this half-destroyed control.
// The QPointer is null if Qt has already deleted the widget.
TControl::~TControl() {
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = nullptr;
    if (QWidget* w = m_widget.data()) {
        DetachWidget(w);
        delete w;
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == m_parent)
        return;
    if (parent == this)
        throw Exception("A control cannot be its own parent");
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = parent;
    if (QWidget* w = m_widget.data()) {
        // Qt's setParent moves a widget to (0, 0) and hides it, so the geometry is put back here
        // and ApplyVisible shows it again further down.
        QRect g = w->geometry();
        w->setParent(parent ? parent->ClientWidget() : nullptr);
        w->setGeometry(g);
    }
    if (parent) {
        parent->InsertControl(this);
        // Only a control kept by the application object for want of an owner moves to the parent;
        // an owned one stays with its owner.
        if (!Owner() && Keeper() == TApplication::Instance())
            KeepWith(parent);
        if (m_parentFont)
            ParentFontChanged(parent->Font());
        if (m_parentColor)
            ParentColorChanged(parent->Color());
    }
    ApplyVisible();
    NotifyParent();
}

// Climbs to the topmost control, which may be this one; null when that is not a form.
TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

int TControl::Left() const {
    return m_widget ? m_widget->x() : 0;
}
int TControl::Top() const {
    return m_widget ? m_widget->y() : 0;
}
int TControl::Width() const {
    return m_widget ? m_widget->width() : 0;
}
int TControl::Height() const {
    return m_widget ? m_widget->height() : 0;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (!m_widget)
        return;
    // Negative sizes become 0: a width of -5 and height of 30 give 0 by 30. Unchanged bounds
    // return early, so a ChildChanged override that sets the same bounds again does not start
    // another round.
    QRect r(left, top, std::max(0, width), std::max(0, height));
    if (r == m_widget->geometry())
        return;
    m_widget->setGeometry(r);
    BoundsChanged();
    NotifyParent();
}

void TControl::BoundsChanged() {}

// Without a parent the widget is left alone, since showing it would open it as a window of its
// own. The stored wish is applied by SetParent later.
void TControl::ApplyVisible() {
    if (m_widget && m_parent)
        m_widget->setVisible(m_visible);
}

void TControl::SetVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    ApplyVisible();
    NotifyParent();
}

bool TControl::Showing() const {
    return m_widget && m_widget->isVisible();
}

// Qt also disables the widgets inside this one, while Enabled() of their controls keeps its own
// value.
void TControl::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void TControl::SetCursor(TCursor cursor) {
    m_cursor = cursor;
    if (!m_widget)
        return;
    switch (cursor) {
    case crDefault:
        // With no cursor of its own, the widget shows that of its parent widget.
        m_widget->unsetCursor();
        break;
    case crArrow:
        m_widget->setCursor(Qt::ArrowCursor);
        break;
    case crHandPoint:
        m_widget->setCursor(Qt::PointingHandCursor);
        break;
    case crIBeam:
        m_widget->setCursor(Qt::IBeamCursor);
        break;
    case crCross:
        m_widget->setCursor(Qt::CrossCursor);
        break;
    case crHourGlass:
        m_widget->setCursor(Qt::WaitCursor);
        break;
    case crNone:
        m_widget->setCursor(Qt::BlankCursor);
        break;
    }
}

void TControl::SetTabOrder(int order) {
    m_tabOrder = order;
}

bool TControl::Focused() const {
    return m_widget && m_widget->hasFocus();
}

void TControl::SetFocus() {
    if (!m_widget)
        return;
    // A focus widget gets no keys until its window is the active one.
    m_widget->activateWindow();
    m_widget->setFocus(Qt::OtherFocusReason);
}

void TControl::SetColor(TColor color) {
    // Cleared before the comparison, so setting the very colour the parent has still fixes it
    // against later changes of the parent.
    m_parentColor = false;
    if (color == m_color)
        return;
    m_color = color;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
    m_parentColor = parentColor;
    if (parentColor && m_parent)
        ParentColorChanged(m_parent->Color());
}

// For a container, ColorChanged passes the colour on, so a change runs down the tree until a
// control has its own colour or already has this one.
void TControl::ParentColorChanged(TColor color) {
    if (!m_parentColor || color == m_color)
        return;
    m_color = color;
    ColorChanged();
}

void TControl::SetParentFont(bool parentFont) {
    m_parentFont = parentFont;
    if (parentFont && m_parent)
        ParentFontChanged(m_parent->Font());
}

void TControl::ParentFontChanged(const TFont& font) {
    if (!m_parentFont)
        return;
    m_fontFromParent = true;
    m_font.Assign(font);
    m_fontFromParent = false;
}

void TControl::FontChanged() {
    if (m_widget) {
        m_widget->setFont(m_font.ToQFont());
        m_widget->update();
    }
}

void TControl::ColorChanged() {
    if (m_widget)
        m_widget->update();
}

void TControl::Invalidate() {
    if (m_widget)
        m_widget->update();
}

// Paints before returning, whereas the update in Invalidate waits for the event loop, where Qt
// merges several requests.
void TControl::Repaint() {
    if (m_widget)
        m_widget->repaint();
}

void TControl::BringToFront() {
    if (m_widget)
        m_widget->raise();
}

void TControl::SendToBack() {
    if (m_widget)
        m_widget->lower();
}

void TControl::NotifyParent() {
    if (m_parent)
        m_parent->ChildChanged(*this);
}

void TControl::Paint(QPainter&) {}

namespace {

// Combines the flags as bits: Shift with the left button held gives 1 | 8 = 9.
TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// The short part of a hint: what comes before a "|".
QString ShortHint(const std::string& hint) {
    // A CR LF pair is one line break, as on Windows; Qt would show two.
    QString text = ToQString(hint.substr(0, hint.find('|')));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

// Only a tooltip request is used up here; after the other events Qt still does its own handling.
bool TControl::WidgetEvent(QWidget* widget, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        if (OnMouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            QPoint p = me->position().toPoint();
            // A widget inside the control may report the event too; its position goes through
            // screen coordinates to become relative to the control.
            if (widget != m_widget.data())
                p = m_widget->mapFromGlobal(me->globalPosition().toPoint());
            OnMouseMove(*this, ShiftOf(me->modifiers(), me->buttons()), p.x(), p.y());
        }
        return false;
    case QEvent::Enter:
        if (OnMouseEnter && widget == m_widget.data())
            OnMouseEnter(*this);
        return false;
    case QEvent::Leave:
        if (OnMouseLeave && widget == m_widget.data())
            OnMouseLeave(*this);
        return false;
    case QEvent::MouseButtonRelease:
        if (OnClick && ClicksOnRelease()) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Letting go outside the widget cancels the click, as the widget that took the press
            // also receives the release.
            if (me->button() == Qt::LeftButton && widget->rect().contains(me->position().toPoint()))
                OnClick(*this);
        }
        return false;
    case QEvent::ToolTip: {
        auto* he = static_cast<QHelpEvent*>(event);
        // "Save|Saves the card" shows "Save", and a hint without a bar is shown whole. One
        // starting with the bar has an empty short part and shows nothing.
        QString text = ShortHint(m_hint);
        if (m_showHint && !text.isEmpty()) {
            TApplication* app = TApplication::Instance();
            int pause = app ? app->HintHidePause() : 2500;
            QToolTip::showText(he->globalPos(), text, widget, QRect(), pause);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    default:
        return false;
    }
}

// --- TWinControl --------------------------------------------------------------

TWinControl::~TWinControl() {
    // Done here while the widget and m_controls still exist, because each child destroyed takes
    // itself off that list. The base destructor would come too late.
    DestroyComponents();
    // Children kept elsewhere go with their parent, as the framework does.
    while (!m_controls.empty()) {
        TControl* c = m_controls.back();
        if (c->Keeper()) {
            c->Free();
        }
        // After Free, c may point to a destroyed control, so it is only compared until the list
        // proves it is still there. A child left over is unlinked, and its widget taken off this
        // one, which would otherwise delete it along with itself.
        if (!m_controls.empty() && m_controls.back() == c) {
            m_controls.pop_back();
            c->m_parent = nullptr;
            if (QWidget* w = c->Widget())
                w->setParent(nullptr);
        }
    }
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError(Format("List index out of bounds (%d)", index));
    return m_controls[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) {
    m_controls.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it != m_controls.end())
        m_controls.erase(it);
    // Called after the erase, so an override that walks the children no longer meets this one.
    ChildChanged(*control);
}

void TWinControl::ChildChanged(TControl&) {}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // Children with ParentFont off ignore the call, and containers among the others pass the font
    // further down. The loop walks the list itself, so nothing called from it may add or remove
    // children here.
    for (TControl* c : m_controls)
        c->ParentFontChanged(Font());
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : m_controls)
        c->ParentColorChanged(Color());
}

} // namespace diradev
