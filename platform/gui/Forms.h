// Forms, the application object with its message loop, idle processing and
// application-wide message hook. The form is in Forms.cpp, the application
// in Application.cpp, the hook in MessageHook.cpp.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/Forward.h"

#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QApplication;
class QScrollBar;
class QWindow;

namespace diradev {

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

// A form: a top-level window whose client area holds controls at pixel
// positions. Left, Top, Width and Height are those of the whole window with
// its frame; ClientWidth and ClientHeight those of the client area. A form
// whose window lies inside another window (EmbedInWindow) has no frame, and
// its place is relative to that window.
class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    // A form inside another window that only moves goes there with one
    // request to the window system and no reply awaited; Left and Top answer
    // the new place at once.
    void SetBounds(int left, int top, int width, int height) override;
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    void SetClientSize(int width, int height);

    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    // Pixels between the window's edge and its client area.
    int BorderWidth() const { return m_borderWidth; }
    // The form draws its own dialog frame and caption bar inside its window
    // instead of leaving them to the window manager; the client size is kept.
    void SetDrawnFrame(bool on);
    bool DrawnFrame() const { return m_drawnFrame != nullptr; }
    void SetBorderWidth(int width);
    TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(TFormStyle style);
    // Maximised: a borderless form covers the whole screen, a framed one the
    // work area.
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState state);
    // Sizes and fonts are always those of the layout: no scaling happens, on
    // or off. The flag is kept for the forms that set it.
    bool Scaled() const { return m_scaled; }
    void SetScaled(bool scaled) { m_scaled = scaled; }
    // Scroll bars appear when a visible control lies beyond the client area.
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool autoScroll);
    bool HorzScrollBarVisible() const;
    bool VertScrollBarVisible() const;

    // Show runs OnShow, then shows the window; Hide runs OnHide, then hides it.
    void SetVisible(bool visible) override;
    // Close asks OnCloseQuery and OnClose; the main form's close ends the run,
    // other forms hide (or free, or stay, as OnClose decides). A modal form
    // takes the cancel result instead and closes when its loop next turns.
    void Close();
    // Frees the form once the messages now queued are handled.
    void Release();
    // Shows the form modally and answers its modal result, which a button's
    // ModalResult, SetModalResult, Close (cancel), the close box (cancel) or
    // the application's end (cancel) set.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }
    bool Modal() const { return m_modal; }
    // Raises the window and makes it the active one.
    void BringToFront();
    bool Active() const;
    void SetFocus();
    // The control that has the keyboard focus, when it is one of ours.
    TControl* ActiveControl() const;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnResize;
    TNotifyEvent OnDestroy;
    std::function<void(TComponent& sender, TCloseAction& action)> OnClose;
    std::function<void(TComponent& sender, bool& canClose)> OnCloseQuery;

    QWidget* ClientWidget() const override;
    QWindow* WindowHandle() const;
    void ChildChanged(TControl& child) override;
    bool WidgetEvent(QWidget* widget, QEvent* event) override;
    // Enter presses the focused button or else the default one; Esc the
    // cancel button. Answers whether a button took the key.
    bool DialogKey(int key);

  protected:
    void BeforeDestruction() override;
    void ColorChanged() override;
    bool ClicksOnRelease() const override { return true; }

  private:
    void ApplyWindowFlags();
    void ApplyFixedSize();
    // The window's size; a form inside another window is also placed at
    // `place`, or where it is.
    void ResizeWindow(int width, int height, std::optional<QPoint> place = std::nullopt);
    // Whether the window is a native window inside another window.
    bool Inside() const;
    void MoveInside(int left, int top);
    // The window's rectangle without frame, where it really is.
    QRect WindowGeometry() const;
    void UpdateScrollBars();
    // Lays out now when child changes are still waiting for the queued pass.
    void FlushLayout() const;
    void ShowWindow();
    void CloseModal();
    bool CloseQuery();
    QSize FrameExtra() const;
    TButton* FindButton(bool wantDefault) const;
    void FocusFirstControl();

    std::string m_caption;
    TPosition m_position = poDesigned;
    TBorderStyle m_borderStyle = bsSizeable;
    TBorderIcons m_borderIcons = biSystemMenu | biMinimize | biMaximize;
    int m_borderWidth = 0;
    TFormStyle m_formStyle = fsNormal;
    TWindowState m_windowState = wsNormal;
    bool m_scaled = true;
    bool m_autoScroll = true;
    bool m_modal = false;
    bool m_layingOut = false;
    bool m_layoutQueued = false;
    bool m_layoutPosted = false;
    bool m_maximized = false;
    QRect m_normalGeometry;
    // Where native moves put a window inside another; Qt does not hear of
    // them, so its own geometry keeps an older place.
    std::optional<QPoint> m_place;
    bool m_structureStopped = false;
    TModalResult m_modalResult = mrNone;
    QPointer<QWidget> m_drawnFrame;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_client;
    QPointer<QScrollBar> m_hbar;
    QPointer<QScrollBar> m_vbar;
};

// Window messages the hook sees, with their Windows numbers.
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_NCACTIVATE = 0x0086;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

// A queued message as the hook sees it. For pointer messages lParam holds the
// position in the window's client coordinates, x in the low and y in the
// high 16 bits; pt is the pointer's screen position for every message.
struct TMsg {
    QWindow* window = nullptr;
    TForm* form = nullptr; // the form of that window, when it is one of ours
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
    QPoint pt;
};

using TMessageEvent = std::function<void(TMsg& msg, bool& handled)>;
using TIdleEvent = std::function<void(TComponent& sender, bool& done)>;

// The application object: one per process, over the QApplication.
class TApplication : public TComponent {
  public:
    // Makes the QApplication unless one exists already (tests make their own).
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The one application object, or null.
    static TApplication* Instance();

    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title);

    // The first form made with CreateForm; closing it ends the run.
    TForm* MainForm() const;
    void SetMainForm(TForm* form);
    template <class T, class... A> T* CreateForm(A&&... args) {
        T* form = TComponent::Create<T>(this, std::forward<A>(args)...);
        if (!MainForm())
            SetMainForm(form);
        return form;
    }
    bool ShowMainForm() const { return m_showMainForm; }
    void SetShowMainForm(bool show) { m_showMainForm = show; }

    // Shows the main form (unless told not to) and handles messages until
    // the run ends. Without a main form it returns at once.
    void Run();
    // Asks the run to end: the loop (and any modal loop) ends at its next turn.
    void Terminate();
    // True once the end request has been taken by a loop turn.
    bool Terminated() const { return m_terminated; }
    // Handles every queued message, without idle processing.
    void ProcessMessages();
    // One loop turn: the queued messages, or idle processing when there were
    // none; waits for new messages when idle processing is done. The turn
    // after a wait counts the messages the wait handled as its own and goes
    // on to idle processing at once.
    void HandleMessage();
    // Queues a message for a form: the hook sees it first, then the form.
    void PostMessage(TForm* form, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

    // Milliseconds a hint stays up.
    int HintHidePause() const { return m_hintHidePause; }
    void SetHintHidePause(int ms) { m_hintHidePause = ms; }

    // Shows an error's message: OnException when set, else a message box.
    void ShowException(const std::exception& error);

    // Sees every queued pointer, button, key message of every window of the
    // process before it is handled; handled = true drops it.
    TMessageEvent OnMessage;
    // Called when the queue runs empty; done = false asks to be called again
    // at once, done = true waits for new messages first.
    TIdleEvent OnIdle;
    std::function<void(const std::exception& error)> OnException;

    // The hidden window that owns the other forms, so that they get no
    // taskbar entry of their own.
    QWidget* OwnerWindow() const;

  private:
    friend void Guarded(const std::function<void()>& handler) noexcept;
    friend class TApplicationEvents;
    class MessageHook;

    // For Guarded: an error raised in a handler that Qt called, raised again
    // by the loop.
    void KeepException(std::exception_ptr error);
    // The application events components join and leave the idle turn and
    // the message hook.
    void AddEvents(class TApplicationEvents* events);
    void RemoveEvents(class TApplicationEvents* events);
    // The message to OnMessage and every application events component;
    // answers whether one handled it.
    bool DispatchMessage(TMsg& msg);
    // Calls `visit` with each application events component.
    template <class F> void EachEvents(F&& visit);
    void Idle();
    bool TakeQuit();
    void RethrowKept();

    std::unique_ptr<QApplication> m_ownQApp;
    std::unique_ptr<MessageHook> m_hook;
    std::unique_ptr<QWidget> m_owner;
    std::string m_title;
    TForm* m_mainForm = nullptr;
    std::weak_ptr<void> m_mainAlive;
    bool m_showMainForm = true;
    bool m_quitRequested = false;
    bool m_terminated = false;
    bool m_justWaited = false;
    int m_hintHidePause = 2500;
    std::exception_ptr m_kept;
    std::vector<class TApplicationEvents*> m_events;
};

// The application object; raises an error when there is none.
TApplication& Application();

// A component that lets any form take part in the application's idle
// processing and message hook, next to TApplication's own handlers.
class TApplicationEvents : public TComponent {
  public:
    explicit TApplicationEvents(TComponent* owner);
    ~TApplicationEvents() override;
    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
};

// The program's top level: makes the application object, lets `init` make
// the forms, runs the loop unless `init` ended it, frees the forms, answers
// the exit status 0. Errors pass to the caller (the crash reporter).
int RunApplication(int& argc, char** argv, const std::function<void(TApplication&)>& init);

} // namespace diradev
