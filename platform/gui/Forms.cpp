/*
 * Implements forms on Qt widgets: a window holds a viewport and two scroll bars, and the viewport
 * holds the client widget, which is shifted to scroll. Changes of size or children end in
 * UpdateScrollBars, at once or deferred by ChildChanged, and the client size getters carry out a
 * deferred layout first. Showing runs from SetVisible through OnShow to ShowWindow; closing runs
 * through the query and close handlers to hiding, minimizing, releasing or ending the application.
 * A modal form only records a result, which the loop in ShowModal picks up and has confirmed by
 * CloseModal. For a form inside another native window, m_place holds a position that Qt has not
 * been told about.
 */
#include "platform/gui/Forms.h"

#include "core/Exception.h"
#include "core/ScopeExit.h"
#include "platform/gui/ControlWidget.h"
#include "platform/gui/DialogFrame.h"
#include "platform/gui/MessageHook.h"
#include "platform/gui/NativeWindow.h"
#include "platform/gui/QtText.h"
#include "platform/gui/StdCtrls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace diradev {

namespace {

// Posted to a form's window to lay it out once after a run of child changes.
const QEvent::Type LayoutEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Without a screen a fixed area stands in, so that centring and maximizing still have numbers to
// work with.
QRect PrimaryScreenRect(bool workArea) {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return QRect(0, 0, 1024, 768);
    return workArea ? s->availableGeometry() : s->geometry();
}

// Windows drawn without a display (the render tool) have no stacking order,
// and Qt's offscreen platform would say so on stderr at every raise.
void RaiseWindow(QWidget* w) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
}

} // namespace

// --- TForm --------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr) {
    // Qt owns these widgets through their parents; the window itself goes
    // with this form (TControl deletes it).
    auto* window = new ControlWidget<QWidget>(this, nullptr, Qt::Window);
    SetWidget(window);
    m_viewport = new QWidget(window);
    m_client = new ControlWidget<QWidget>(this, m_viewport.data());
    m_hbar = new QScrollBar(Qt::Horizontal, window);
    m_vbar = new QScrollBar(Qt::Vertical, window);
    m_hbar->hide();
    m_vbar->hide();
    // Scrolling is just another layout pass, which reads the bar's value and shifts the client
    // widget.
    QObject::connect(m_hbar.data(), &QScrollBar::valueChanged, window,
                     [this](int) { UpdateScrollBars(); });
    QObject::connect(m_vbar.data(), &QScrollBar::valueChanged, window,
                     [this](int) { UpdateScrollBars(); });
    // The client area fills itself with the form's colour and covers the
    // viewport it lies in, whose own background would never show; the
    // window's shows only beside the viewport (scroll bar corner, border).
    for (QWidget* w : {static_cast<QWidget*>(window), m_client.data()})
        w->setAutoFillBackground(true);
    StoreVisible(false);
    StoreParentColor(false);
    StoreParentFont(false);
    // Runs after the widgets exist, so that the window, the viewport and the client all get the
    // palette.
    ColorChanged();
    ApplyWindowFlags();
    ResizeWindow(320, 240);
}

TForm::~TForm() {
    DestroyComponents();
    if (m_client)
        DetachWidget(m_client.data());
}

// A modal loop still running gets a cancel result. Hiding comes before OnDestroy, so OnHide
// handlers run first.
void TForm::BeforeDestruction() {
    if (m_modal)
        m_modalResult = mrCancel;
    if (Visible())
        SetVisible(false);
    if (OnDestroy)
        OnDestroy(*this);
}

QWidget* TForm::ClientWidget() const {
    return m_client.data();
}

QWindow* TForm::WindowHandle() const {
    return Widget() ? Widget()->windowHandle() : nullptr;
}

void TForm::SetCaption(const std::string& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    Widget()->setWindowTitle(ToQString(caption));
    // Only the caption bar shows the caption: the rest of the frame, and the
    // client area above it, stay as they are.
    if (m_drawnFrame)
        m_drawnFrame->update(DialogCaptionBar(m_drawnFrame->size()));
}

// True when the native window has a native parent. Until Qt has created the native window the
// answer is false.
bool TForm::Inside() const {
    QWindow* handle = Widget()->windowHandle();
    return handle && handle->parent();
}

// After a native move only Qt's position is out of date, not its size, so just the corner is
// replaced.
QRect TForm::WindowGeometry() const {
    QRect g = Widget()->geometry();
    if (m_place)
        g.moveTopLeft(*m_place);
    return g;
}

QSize TForm::FrameExtra() const {
    // Qt would take the window that holds an inner window for its frame.
    if (Inside())
        return QSize(0, 0);
    QWidget* w = Widget();
    return w->frameGeometry().size() - w->geometry().size();
}

int TForm::Left() const {
    return Inside() ? WindowGeometry().x() : Widget()->frameGeometry().x();
}
int TForm::Top() const {
    return Inside() ? WindowGeometry().y() : Widget()->frameGeometry().y();
}
int TForm::Width() const {
    return Inside() ? Widget()->width() : Widget()->frameGeometry().width();
}
int TForm::Height() const {
    return Inside() ? Widget()->height() : Widget()->frameGeometry().height();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    QWidget* w = Widget();
    if (Inside()) {
        // A pure move takes the cheaper path; with a new size, place and size go to Qt together.
        if (QSize(width, height) == w->size())
            MoveInside(left, top);
        else
            ResizeWindow(width, height, QPoint(left, top));
        return;
    }
    // Callers give the outer size but Qt resizes the inside. With a frame adding 8 by 34, bounds
    // of 648 by 514 make a window of 640 by 480.
    QSize extra = FrameExtra();
    if (w->pos() != QPoint(left, top))
        w->move(left, top);
    ResizeWindow(width - extra.width(), height - extra.height());
}

void TForm::MoveInside(int left, int top) {
    QWidget* w = Widget();
    const QPoint place(left, top);
    // Compared with the real place, not Qt's, which may be older than the last native move.
    if (place == WindowGeometry().topLeft())
        return;
    // Through Qt every move of an inner window waits for the server, and
    // each report of one costs several more round trips. A shown window
    // goes with one request instead; the reports stop once Qt has heard
    // that the window is on screen.
    if (w->isVisible() && MoveNativeWindow(w, left, top)) {
        m_place = place;
        if (!m_structureStopped && w->windowHandle()->isExposed())
            m_structureStopped = StopStructureEvents(w);
        return;
    }
    // From here Qt's own record is right again, so the remembered place is dropped.
    m_place.reset();
    w->setGeometry(QRect(place, w->size()));
}

int TForm::ClientWidth() const {
    FlushLayout();
    return m_viewport->width();
}

int TForm::ClientHeight() const {
    FlushLayout();
    return m_viewport->height();
}

// The layout is a result worked out late, so const getters may bring it up to date; hence the
// cast.
void TForm::FlushLayout() const {
    if (m_layoutQueued)
        const_cast<TForm*>(this)->UpdateScrollBars();
}

// The extras are whatever surrounds the viewport now: border, drawn frame and visible scroll bars.
// With a window 320 wide and a viewport of 300, asking for 400 makes the window 420 wide.
void TForm::SetClientSize(int width, int height) {
    FlushLayout();
    QWidget* w = Widget();
    int extraW = w->width() - m_viewport->width();
    int extraH = w->height() - m_viewport->height();
    ResizeWindow(width + extraW, height + extraH);
}

void TForm::SetClientWidth(int width) {
    SetClientSize(width, ClientHeight());
}
void TForm::SetClientHeight(int height) {
    SetClientSize(ClientWidth(), height);
}

void TForm::ResizeWindow(int width, int height, std::optional<QPoint> place) {
    QWidget* w = Widget();
    // A form of fixed size has equal minimum and maximum, which would hold back the resize. The
    // limits are lifted here, and ApplyFixedSize below pins the new size.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize size(std::max(0, width), std::max(0, height));
    if (Inside()) {
        // Qt's place may be older than a native move: it gets the real one.
        w->setGeometry(QRect(place ? *place : WindowGeometry().topLeft(), size));
        // Cleared only now, because WindowGeometry above may still have needed it.
        m_place.reset();
    } else {
        w->resize(size);
    }
    ApplyFixedSize();
    UpdateScrollBars();
}

void TForm::ApplyFixedSize() {
    QWidget* w = Widget();
    bool fixed =
        m_borderStyle == bsSingle || m_borderStyle == bsDialog || m_borderStyle == bsToolWindow;
    // Only the normal state is pinned; a maximized window must be free to take the screen's size.
    if (fixed && m_windowState == wsNormal)
        w->setFixedSize(w->size());
    else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags f;
    switch (m_borderStyle) {
    case bsToolWindow:
    case bsSizeToolWin:
        f = Qt::Tool;
        break;
    case bsDialog:
        f = Qt::Dialog;
        break;
    default:
        f = Qt::Window;
        break;
    }
    // With a drawn frame the system must not add a second one around it.
    if (m_borderStyle == bsNone || m_drawnFrame) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_borderIcons & biSystemMenu) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // These two buttons need the system menu as well as one of these two styles, so a
            // bsDialog form gets neither, whatever its icons say.
            if (m_borderStyle == bsSingle || m_borderStyle == bsSizeable) {
                if (m_borderIcons & biMinimize)
                    f |= Qt::WindowMinimizeButtonHint;
                if (m_borderIcons & biMaximize)
                    f |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    if (m_formStyle == fsStayOnTop)
        f |= Qt::WindowStaysOnTopHint;
    QWidget* w = Widget();
    // Changing flags is costly and hides the window, so equal flags stop here.
    if (w->windowFlags() == f)
        return;
    // Setting the flags through setParent hides the window and may give it a new native one.
    // Visibility and geometry are therefore read first and restored after, and structure events
    // count as running again.
    bool shown = !w->isHidden();
    QRect g = WindowGeometry();
    m_place.reset();
    m_structureStopped = false;
    w->setParent(w->parentWidget(), f);
    w->setGeometry(g);
    ApplyFixedSize();
    if (shown)
        ShowWindow();
}

void TForm::SetDrawnFrame(bool on) {
    if (on == DrawnFrame())
        return;
    // Measured before the insets change, so that the client area can be given the same size at the
    // end.
    const int clientW = ClientWidth();
    const int clientH = ClientHeight();
    // The drawn frame covers the whole window: the window's own background
    // would never show.
    Widget()->setAutoFillBackground(!on);
    if (on) {
        m_drawnFrame = NewDialogFrameWidget(Widget(), *this);
        m_drawnFrame->show();
    } else {
        // Taken out of the window at once but deleted later, so that an event the frame is still
        // handling can finish. The pointer is cleared before the calls below, which test it.
        m_drawnFrame->setParent(nullptr);
        m_drawnFrame->deleteLater();
        m_drawnFrame = nullptr;
    }
    ApplyWindowFlags();
    // The insets changed: lay out once, so that the client size is measured
    // against them.
    UpdateScrollBars();
    SetClientSize(clientW, clientH);
}

void TForm::SetBorderStyle(TBorderStyle style) {
    m_borderStyle = style;
    ApplyWindowFlags();
    // Needed even after the flags: bsSingle and bsSizeable yield the same flags, so
    // ApplyWindowFlags returns early, yet only the first has a fixed size.
    ApplyFixedSize();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    m_borderIcons = icons;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style) {
    m_formStyle = style;
    ApplyWindowFlags();
}

void TForm::SetBorderWidth(int width) {
    // The client area keeps its size; the window grows around it.
    int delta = std::max(0, width) - m_borderWidth;
    // Stored before the resize, whose layout pass reads it. Going from 2 to 5 gives a delta of 3,
    // and the window grows by 6 each way.
    m_borderWidth = std::max(0, width);
    ResizeWindow(Widget()->width() + 2 * delta, Widget()->height() + 2 * delta);
}

void TForm::SetAutoScroll(bool autoScroll) {
    m_autoScroll = autoScroll;
    UpdateScrollBars();
}

bool TForm::HorzScrollBarVisible() const {
    FlushLayout();
    // Asks whether the bar itself is hidden, so the answer also holds while the form is not on
    // screen.
    return m_hbar && !m_hbar->isHidden();
}
bool TForm::VertScrollBarVisible() const {
    FlushLayout();
    return m_vbar && !m_vbar->isHidden();
}

// Places the frame, viewport, scroll bars and client from the window's present size. It does not
// resize the window, so it can run from a resize event.
void TForm::UpdateScrollBars() {
    if (m_layingOut || !m_viewport || !m_client)
        return;
    // Setting a range can change a bar's value, whose signal calls this method again; the flag
    // stops that. The queued mark is cleared at the start, so a child change during the pass
    // queues a new one.
    m_layingOut = true;
    m_layoutQueued = false;
    QWidget* w = Widget();
    int bw = m_borderWidth;
    int left = bw, top = bw, right = bw, bottom = bw;
    if (m_drawnFrame) {
        left += DialogFrameWidth;
        right += DialogFrameWidth;
        bottom += DialogFrameWidth;
        top += DialogFrameWidth + DialogCaptionHeight;
        m_drawnFrame->setGeometry(0, 0, w->width(), w->height());
        // Keeps the frame beneath the viewport and the scroll bars, which lie on top of it.
        m_drawnFrame->lower();
    }
    int availW = std::max(0, w->width() - left - right);
    int availH = std::max(0, w->height() - top - bottom);
    // The extent reaches from the origin to the farthest right and bottom edges of the visible
    // controls; without scrolling it stays 0.
    int extW = 0, extH = 0;
    if (m_autoScroll) {
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!c->Visible())
                continue;
            extW = std::max(extW, c->Left() + c->Width());
            extH = std::max(extH, c->Top() + c->Height());
        }
    }
    int sb = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool needV = false, needH = false;
    if (m_autoScroll) {
        // Each bar takes room from the other direction and may make the second one necessary. With
        // 300 by 200 available and bars of 16, an extent of 290 by 210 needs the vertical bar, and
        // then 290 exceeds 284, so both appear. An extent of 310 by 190 gets there the other way
        // round, as 190 exceeds 184.
        needV = extH > availH;
        needH = extW > availW - (needV ? sb : 0);
        if (needH && !needV)
            needV = extH > availH - sb;
    }
    int vpW = std::max(0, availW - (needV ? sb : 0));
    int vpH = std::max(0, availH - (needH ? sb : 0));
    m_viewport->setGeometry(left, top, vpW, vpH);
    // The range is the part that does not fit: an extent of 210 in a viewport of 184 scrolls from
    // 0 to 26.
    m_vbar->setRange(0, std::max(0, extH - vpH));
    m_vbar->setPageStep(std::max(1, vpH));
    m_vbar->setSingleStep(8);
    m_vbar->setGeometry(left + vpW, top, sb, vpH);
    m_vbar->setVisible(needV);
    m_hbar->setRange(0, std::max(0, extW - vpW));
    m_hbar->setPageStep(std::max(1, vpW));
    m_hbar->setSingleStep(8);
    m_hbar->setGeometry(left, top + vpH, vpW, sb);
    m_hbar->setVisible(needH);
    // Read after the ranges are set, so the values are already within them. An unneeded bar counts
    // as 0, which brings the client back to the corner.
    int dx = needH ? m_hbar->value() : 0;
    int dy = needV ? m_vbar->value() : 0;
    // At least as large as the viewport, so that its background leaves no gap.
    m_client->setGeometry(-dx, -dy, std::max(vpW, extW), std::max(vpH, extH));
    m_layingOut = false;
}

void TForm::ChildChanged(TControl&) {
    // Filling a form moves, shows and hides many controls in a row; the
    // scroll range follows once, when the size is next asked for, before the
    // next paint, or at the latest on the next turn of the message loop.
    if (m_layoutQueued)
        return;
    m_layoutQueued = true;
    // Two flags are needed: queued means the layout is stale, posted means an event is under way.
    // A getter may do the layout before the event arrives, and a later change then relies on that
    // event instead of posting another.
    if (!m_layoutPosted && Widget()) {
        m_layoutPosted = true;
        QCoreApplication::postEvent(Widget(), new QEvent(LayoutEventType));
    }
}

void TForm::ColorChanged() {
    QColor c = ControlColor(Color());
    for (QWidget* w : {Widget(), m_viewport.data(), m_client.data()}) {
        if (!w)
            continue;
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, c);
        w->setPalette(pal);
    }
    TWinControl::ColorChanged();
}

void TForm::SetWindowState(TWindowState state) {
    if (state == m_windowState)
        return;
    m_windowState = state;
    // Lifts the fixed size before maximizing, or pins it again for the normal state. A hidden form
    // only remembers the state until it is shown.
    ApplyFixedSize();
    if (!Widget()->isHidden())
        ShowWindow();
}

void TForm::ShowWindow() {
    QWidget* w = Widget();
    // The main form has the taskbar entry; the others belong to the hidden
    // owner window, as the framework's windows do.
    TApplication* app = TApplication::Instance();
    QWidget* owner = (app && app->MainForm() != this) ? app->OwnerWindow() : nullptr;
    // A form drawn inside another widget (EmbedInWindow on Wayland) stays there.
    if (w->isWindow() && w->parentWidget() != owner) {
        // Reparenting hides the window and may replace the native one, so the geometry is carried
        // over and the native move state starts afresh.
        QRect g = WindowGeometry();
        m_place.reset();
        m_structureStopped = false;
        w->setParent(owner, w->windowFlags());
        w->setGeometry(g);
        ApplyFixedSize();
    }
    // Centres the outer size on the whole screen, not the work area: a form of 324 by 268 on 1024
    // by 768 goes to (350, 250).
    auto centre = [&] {
        if (m_position == poScreenCenter && m_windowState == wsNormal) {
            QRect s = PrimaryScreenRect(false);
            QPoint p(s.x() + (s.width() - Width()) / 2, s.y() + (s.height() - Height()) / 2);
            if (w->pos() != p)
                w->move(p);
        }
    };
    centre();
    switch (m_windowState) {
    case wsMaximized: {
        // The window takes the screen (or work area) itself as well, so that
        // it covers it without a window manager to honour the request.
        if (!m_maximized)
            m_normalGeometry = w->geometry();
        // Set after the normal geometry is saved, so that showing the form again while maximized
        // does not save the screen's size over it.
        m_maximized = true;
        // A form without a border covers the whole screen, others leave the taskbar free.
        QRect area = PrimaryScreenRect(m_borderStyle != bsNone);
        if (w->geometry() != area)
            w->setGeometry(area);
        if (m_borderStyle == bsNone)
            w->showFullScreen();
        else
            w->showMaximized();
        break;
    }
    case wsMinimized:
        w->showMinimized();
        break;
    default:
        w->showNormal();
        // The window was also resized by hand when maximized, so the saved geometry is put back by
        // hand.
        if (m_maximized) {
            m_maximized = false;
            w->setGeometry(m_normalGeometry);
        }
        break;
    }
    // Again with the frame the window system has now put around it.
    centre();
    RaiseWindow(w);
    w->activateWindow();
    FocusFirstControl();
    UpdateScrollBars();
}

void TForm::SetVisible(bool visible) {
    if (visible == Visible())
        return;
    if (visible) {
        // Stored before the handler runs, so that OnShow sees a visible form and a nested call to
        // show it returns at once.
        StoreVisible(true);
        // A failing show handler leaves the form hidden.
        ScopeExit hide([this] { StoreVisible(false); });
        if (OnShow)
            OnShow(*this);
        hide.Dismiss();
        // The handler may have hidden the form again; then no window appears. Hiding below makes
        // the same check after OnHide.
        if (Visible())
            ShowWindow();
    } else {
        StoreVisible(false);
        if (OnHide)
            OnHide(*this);
        if (!Visible())
            Widget()->hide();
    }
}

void TForm::FocusFirstControl() {
    std::vector<TControl*> focusable;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        QWidget* w = c->Widget();
        if (w && w->focusPolicy() != Qt::NoFocus)
            focusable.push_back(c);
    }
    // Stable, so controls with equal tab order keep the order in which the form holds them.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    // Qt's chain is built pair by pair: for A, B, C first A to B, then B to C. Hidden and disabled
    // controls are linked too, so they have their place once they become usable.
    for (size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1]->Widget(), focusable[i]->Widget());
    // A control that already has the focus keeps it; only the tab chain is renewed.
    if (ActiveControl())
        return;
    for (TControl* c : focusable) {
        if (c->Visible() && c->Enabled()) {
            c->Widget()->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

TControl* TForm::ActiveControl() const {
    QWidget* f = Widget()->focusWidget();
    // The focus may lie on an inner widget of a control, so the search climbs until a control is
    // found. The client widget belongs to the form itself and is passed over.
    while (f && f != Widget()) {
        if (TControl* c = ControlOf(f))
            if (c != this)
                return c;
        f = f->parentWidget();
    }
    return nullptr;
}

void TForm::BringToFront() {
    RaiseWindow(Widget());
    Widget()->activateWindow();
}

bool TForm::Active() const {
    return Widget()->isActiveWindow();
}

void TForm::SetFocus() {
    Widget()->activateWindow();
    FocusFirstControl();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(*this, canClose);
    return canClose;
}

void TForm::Close() {
    // Only the result is recorded; the loop in ShowModal then asks CloseQuery and OnClose through
    // CloseModal.
    if (m_modal) {
        m_modalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // Without a handler the form is hidden.
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(*this, action);
    if (action == caNone)
        return;
    TApplication* app = TApplication::Instance();
    // For the main form any action but caNone ends the application, so caMinimize and caFree are
    // not carried out for it.
    if (app && app->MainForm() == this) {
        app->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

// Confirms a modal result. A refused query or caNone puts it back to mrNone, which keeps the loop
// running; hiding is left to ShowModal.
void TForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        if (OnClose)
            OnClose(*this, action);
    }
    if (action == caNone)
        m_modalResult = mrNone;
    else if (action == caFree)
        Release();
}

// Posted instead of done on the spot, so that a handler of this form can call it and return to a
// form that still exists.
void TForm::Release() {
    Application().PostMessage(this, ReleaseMessage);
}

TModalResult TForm::ShowModal() {
    if (Visible() || m_modal)
        throw Exception("Cannot make a visible window modal");
    TApplication& app = Application();
    // Handlers run by the message loop may destroy the form. This pointer tells, without touching
    // a member, whether it is still there.
    std::weak_ptr<void> alive = Alive();
    QWidget* w = Widget();
    // Set before the form is shown, so that Close called from OnShow already records a result
    // instead of hiding the form.
    m_modal = true;
    m_modalResult = mrNone;
    w->setWindowModality(Qt::ApplicationModal);
    // Runs on every way out, exceptions included, and leaves a destroyed form alone.
    ScopeExit finish([&] {
        if (alive.expired())
            return;
        m_modal = false;
        if (Visible())
            SetVisible(false);
        w->setWindowModality(Qt::NonModal);
    });
    SetVisible(true);
    for (;;) {
        app.HandleMessage();
        if (alive.expired())
            return mrCancel;
        // When the application ends, the form is cancelled without CloseModal, so no handler can
        // refuse.
        if (app.Terminated())
            m_modalResult = mrCancel;
        else if (m_modalResult != mrNone)
            CloseModal();
        if (m_modalResult != mrNone)
            return m_modalResult;
    }
}

TButton* TForm::FindButton(bool wantDefault) const {
    for (int i = 0; i < ControlCount(); ++i) {
        auto* b = dynamic_cast<TButton*>(Controls(i));
        if (!b || !b->Visible() || !b->Enabled())
            continue;
        // The first match in the form's control order wins if several buttons carry the mark.
        if (wantDefault ? b->Default() : b->Cancel())
            return b;
    }
    return nullptr;
}

bool TForm::DialogKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter presses the focused button, and the default one only when the focus is elsewhere.
        // With no button to press the key is left to its usual handling.
        TButton* b = dynamic_cast<TButton*>(ActiveControl());
        if (!b)
            b = FindButton(true);
        if (b) {
            b->Click();
            return true;
        }
    } else if (key == Qt::Key_Escape) {
        if (TButton* b = FindButton(false)) {
            b->Click();
            return true;
        }
    }
    return false;
}

// Receives the events of both the window and the client widget, so cases meant for one of them
// test isWindow. Returning true ends the handling of an event.
bool TForm::WidgetEvent(QWidget* widget, QEvent* event) {
    bool isWindow = widget == Widget();
    if (event->type() == LayoutEventType) {
        // Cleared first, so that a change made during the layout can post a new event. If a getter
        // has done the layout meanwhile, the flush does nothing.
        m_layoutPosted = false;
        FlushLayout();
        return true;
    }
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // The window is about to be painted: its layout must be current.
        if (isWindow)
            FlushLayout();
        return false;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Shortcuts with Alt or Ctrl are not dialog keys. Shift is not tested, so Shift with Enter
        // still presses the button.
        if (ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        if (DialogKey(ke->key())) {
            ke->accept();
            return true;
        }
        return false;
    }
    case QEvent::Close:
        if (!isWindow)
            return false;
        // Ignored so that Qt does not close the window itself; Close decides after asking the
        // handlers.
        static_cast<QCloseEvent*>(event)->ignore();
        Close();
        return true;
    case QEvent::WindowActivate:
        if (isWindow && OnActivate)
            OnActivate(*this);
        return false;
    case QEvent::WindowDeactivate:
        if (isWindow && OnDeactivate)
            OnDeactivate(*this);
        return false;
    case QEvent::Resize:
        if (isWindow) {
            // Laid out before the handler runs, so that OnResize reads the new client size.
            UpdateScrollBars();
            if (OnResize)
                OnResize(*this);
        }
        return false;
    case QEvent::MouseMove:
        if (OnMouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            // The event may come from either widget, so the position goes through global
            // coordinates to those of the client, which include the scroll offset.
            QPoint p = m_client->mapFromGlobal(me->globalPosition().toPoint());
            TShiftState s = 0;
            if (me->modifiers() & Qt::ShiftModifier)
                s |= ssShift;
            if (me->modifiers() & Qt::AltModifier)
                s |= ssAlt;
            if (me->modifiers() & Qt::ControlModifier)
                s |= ssCtrl;
            if (me->buttons() & Qt::LeftButton)
                s |= ssLeft;
            if (me->buttons() & Qt::RightButton)
                s |= ssRight;
            if (me->buttons() & Qt::MiddleButton)
                s |= ssMiddle;
            OnMouseMove(*this, s, p.x(), p.y());
        }
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
        // Only the window's own crossings are passed on; those of the client widget inside it are
        // dropped.
        return isWindow ? TControl::WidgetEvent(widget, event) : false;
    default:
        return TControl::WidgetEvent(widget, event);
    }
}

} // namespace diradev
