// Components and controls: the ownership, geometry, visibility, tags, hints
// and mouse events every control of the forms has, on Qt widgets.
#pragma once

#include "platform/gui/Forward.h"
#include "platform/gui/Graphics.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QEvent;

namespace diradev {

using TNotifyEvent = std::function<void(TComponent& sender)>;

enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
using TShiftState = unsigned;

// x and y are relative to the control.
using TMouseMoveEvent = std::function<void(TControl& sender, TShiftState shift, int x, int y)>;

enum TCursor { crDefault, crArrow, crHandPoint, crIBeam, crCross, crHourGlass, crNone };

// Runs a handler called from Qt. Qt must not see an exception pass through its
// frames: one raised here is kept by the application object and raised again
// where its message loop returns to our code (Run, HandleMessage,
// ProcessMessages, ShowModal). Without an application object it goes to the
// crash reporter.
void Guarded(const std::function<void()>& handler) noexcept;

// The owner of other components: it frees them when it is freed.
class TComponent {
  public:
    explicit TComponent(TComponent* owner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    // The owner given at creation; null when the component was created
    // without one (the application object or the parent then keeps it).
    TComponent* Owner() const { return m_owner; }
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int32_t Tag() const { return m_tag; }
    void SetTag(int32_t tag) { m_tag = tag; }

    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    // Raises EListError outside 0..ComponentCount-1.
    TComponent* Components(int index) const;
    TComponent* FindComponent(const std::string& name) const;

    // Destroys the component now, and with it everything it owns. Forms are
    // hidden first (their hide handler runs) and then run their destroy
    // handler. Only components made by Create can be freed.
    void Free();
    // True once Free or the keeper's destruction has begun.
    bool Destroying() const { return m_destroying; }
    // Expires when the component is destroyed; queued work holds it.
    std::weak_ptr<void> Alive() const { return m_alive; }

    // Creates a component owned by `owner`; with no owner the application
    // object keeps it until it is freed or the application ends.
    template <class T, class... A> static T* Create(TComponent* owner, A&&... args) {
        auto made = std::make_unique<T>(owner, std::forward<A>(args)...);
        T* raw = made.get();
        Adopt(owner, std::move(made));
        return raw;
    }

  protected:
    // Runs once, before the destructors: the whole object is still there.
    virtual void BeforeDestruction() {}
    // Frees the owned components, newest first. Containers call it before
    // their widgets go.
    void DestroyComponents();
    // Moves the keeping of this component to another component.
    void KeepWith(TComponent* keeper);
    TComponent* Keeper() const { return m_keeper; }

  private:
    static void Adopt(TComponent* owner, std::unique_ptr<TComponent> component);
    std::unique_ptr<TComponent> Release(TComponent* component);
    void RunBeforeDestruction();

    TComponent* m_owner;
    TComponent* m_keeper = nullptr;
    std::string m_name;
    int32_t m_tag = 0;
    bool m_destroying = false;
    std::vector<std::unique_ptr<TComponent>> m_components;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// A control: a Qt widget with the properties the forms set.
class TControl : public TComponent {
  public:
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    // Places the control on a container. A control created without owner is
    // then kept (and freed) by its parent.
    virtual void SetParent(TWinControl* parent);
    TForm* ParentForm() const;

    // Geometry in pixels relative to the parent's client area.
    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    int Right() const { return Left() + Width(); }
    int Bottom() const { return Top() + Height(); }

    // The control's own visibility, whether or not its parent is showing.
    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible and on a showing parent.
    bool Showing() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& hint) { m_hint = hint; }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show) { m_showHint = show; }
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);
    // Focus order among the focusable controls of a form, lowest first; the
    // lowest has the focus when the form shows.
    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int order);
    bool Focused() const;
    void SetFocus();

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool parentColor);
    // Changing the font turns ParentFont off, as setting it does.
    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont);

    void Invalidate();
    void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    QWidget* Widget() const { return m_widget.data(); }

    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // Called by the widget for each of its events before Qt handles it;
    // answers true when the event is used up.
    virtual bool WidgetEvent(QWidget* widget, QEvent* event);
    // Controls that draw themselves answer true and draw in Paint.
    virtual bool PaintsItself() const { return false; }
    virtual void Paint(QPainter& painter);

  protected:
    TControl(TComponent* owner, QWidget* widget);
    // Forms take their widget after construction.
    void SetWidget(QWidget* widget);
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void BoundsChanged();
    // Graphic controls click on the release of the left button.
    virtual bool ClicksOnRelease() const { return true; }
    // Tells the parent that this control's extent changed.
    void NotifyParent();
    void ParentFontChanged(const TFont& font);
    void ParentColorChanged(TColor color);
    TColor EffectiveColor() const { return m_color; }
    void ApplyVisible();
    void StoreVisible(bool visible) { m_visible = visible; }
    void StoreParentColor(bool parentColor) { m_parentColor = parentColor; }
    void StoreParentFont(bool parentFont) { m_parentFont = parentFont; }

  private:
    friend class TWinControl;
    QPointer<QWidget> m_widget;
    TWinControl* m_parent = nullptr;
    bool m_visible = true;
    bool m_enabled = true;
    std::string m_hint;
    bool m_showHint = false;
    TCursor m_cursor = crDefault;
    int m_tabOrder = 1 << 20;
    TColor m_color = clBtnFace;
    bool m_parentColor = true;
    TFont m_font;
    bool m_parentFont = true;
    bool m_fontFromParent = false;
};

// A control that holds other controls: here the forms.
class TWinControl : public TControl {
  public:
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    TControl* Controls(int index) const;
    // The widget the children live on.
    virtual QWidget* ClientWidget() const { return Widget(); }
    // Called when a child moved, resized, showed or hid.
    virtual void ChildChanged(TControl& child);

  protected:
    TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {}
    void FontChanged() override;
    void ColorChanged() override;

  private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    std::vector<TControl*> m_controls;
};

} // namespace diradev
