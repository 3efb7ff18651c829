/*
 * Exercises forms, their controls and the application's message loop on a real widget stack. The
 * tests create forms, queue input or messages for them, turn the loop with ProcessMessages,
 * HandleMessage, ProcessUntil or Run, and then compare visibility, geometry, handler order or the
 * messages the hook saw. Posted input has no effect until the loop turns. Modal tests must arrange
 * their action with WhenModal first, because ShowModal does not return until the form has been
 * answered. Forms created without an owner and not freed by a test go with the application object.
 */
#include "core/Exception.h"
#include "platform/gui/EmbeddedWindow.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/NativeWindow.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/WindowPlacement.h"
#include "tests/support/FormsTest.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <string>
#include <vector>

using namespace diradev;
using diradev::test::FormsTest;

namespace {

// A form that records its handlers, in order.
class TRecordingForm : public TForm {
  public:
    // The log belongs to the test and must outlive the form, since the hide and destroy handlers
    // write to it while the form is being freed. The show entry records whether the window was
    // still hidden when the handler ran, which pins the handler's place in the sequence.
    TRecordingForm(TComponent* owner, std::vector<std::string>* log) : TForm(owner), m_log(log) {
        OnShow = [this](TComponent&) {
            m_log->push_back(Widget()->isHidden() ? "show (window hidden)" : "show (window up)");
        };
        OnHide = [this](TComponent&) { m_log->push_back("hide"); };
        OnDestroy = [this](TComponent&) { m_log->push_back("destroy"); };
        OnClose = [this](TComponent&, TCloseAction& action) {
            m_log->push_back("close");
            // Replaces whatever action was passed in, so a test chooses the outcome of the next
            // close by setting closeAction beforehand.
            action = closeAction;
        };
    }
    TCloseAction closeAction = caHide;

  private:
    std::vector<std::string>* m_log;
};

// Queues a press and a release on the form's window rather than on a widget, so that they travel
// through the loop and the message hook. Qt owns posted events and deletes them after delivery.
void PostKey(TForm& form, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QCoreApplication::postEvent(form.WindowHandle(), new QKeyEvent(QEvent::KeyPress, key, mods));
    QCoreApplication::postEvent(form.WindowHandle(), new QKeyEvent(QEvent::KeyRelease, key, mods));
}

// The event carries the position twice, within the window and on the screen, because the hook's
// message reports both.
void PostMouseMove(TForm& form, QPoint local) {
    QPoint global = form.WindowHandle()->mapToGlobal(local);
    QCoreApplication::postEvent(form.WindowHandle(),
                                new QMouseEvent(QEvent::MouseMove, local, global, Qt::NoButton,
                                                Qt::NoButton, Qt::NoModifier));
}

} // namespace

// --- showing, hiding, closing ---------------------------------------------------

// The log outlives the application object, whose end frees the forms.
class FormLog : public FormsTest {
  protected:
    // TearDown resets the application before this member is destroyed, so entries written while
    // the forms are being freed still have a valid log.
    std::vector<std::string> log;
};

TEST_F(FormLog, ShowAndHideRunTheirHandlersAroundTheWindow) {
    auto* form = TComponent::Create<TRecordingForm>(nullptr, &log);
    EXPECT_FALSE(form->Visible());
    form->Show();
    form->Show(); // already visible: no second show handler
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->Widget()->isVisible());
    form->Hide();
    EXPECT_FALSE(form->Widget()->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"show (window hidden)", "hide"}));
}

TEST_F(FormLog, FreeingAVisibleFormHidesItThenRunsItsDestroyHandler) {
    auto* form = TComponent::Create<TRecordingForm>(nullptr, &log);
    form->Show();
    log.clear();
    form->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"hide", "destroy"}));
}

TEST_F(FormLog, ClosingTheMainFormEndsTheRunAndTheFormGoesWithTheApplication) {
    auto* form = app->CreateForm<TRecordingForm>(&log);
    ASSERT_EQ(app->MainForm(), form);
    // The close has to be arranged before Run, which blocks. With the widget as context, the shot
    // is dropped if the widget is gone by then.
    QTimer::singleShot(10, form->Widget(), [form] { form->Close(); });
    app->Run();
    EXPECT_TRUE(app->Terminated());
    // The main form's close ends the run; it is hidden only when destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"show (window hidden)", "close"}));
    EXPECT_TRUE(form->Visible());
    // Destroying the application frees the form, which is still visible at this point and
    // therefore logs hide before destroy.
    app.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"show (window hidden)", "close", "hide", "destroy"}));
}

TEST_F(FormLog, RunWithoutShowingTheMainFormEndsAtItsFirstTurnWhenTerminated) {
    app->CreateForm<TRecordingForm>(&log);
    app->SetShowMainForm(false);
    // Terminate only leaves a request. With the main form not shown, the loop started by Run picks
    // it up at once, and no handler of the form has anything to log.
    app->Terminate();
    EXPECT_FALSE(app->Terminated()); // taken at the next loop turn
    app->Run();
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(log.empty());
}

TEST_F(FormLog, CloseActionsOfAnOrdinaryForm) {
    auto* form = TComponent::Create<TRecordingForm>(nullptr, &log);

    form->Show();
    form->closeAction = caNone;
    form->Close();
    EXPECT_TRUE(form->Visible());

    form->closeAction = caHide;
    form->Close();
    EXPECT_FALSE(form->Visible());

    form->Show();
    form->closeAction = caFree;
    // A weak reference watches the form's lifetime without extending it, so the test never has to
    // touch a form that may be freed.
    std::weak_ptr<void> alive = form->Alive();
    form->Close();
    EXPECT_FALSE(alive.expired()); // freed only once the queue is handled
    app->ProcessMessages();
    EXPECT_TRUE(alive.expired());
}

TEST_F(FormLog, TheCloseBoxClosesTheForm) {
    auto* form = TComponent::Create<TRecordingForm>(nullptr, &log);
    form->Show();
    // Closing the widget, as the window system does, must go through the form's own close
    // handling: closeAction is still caHide here, so the form is hidden and not freed.
    form->Widget()->close();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(log.back(), "hide");
}

// --- geometry -------------------------------------------------------------------

TEST_F(FormsTest, GeometryAndVisibilityAsSet) {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(192, 0, 579, 704);
    form->SetAutoScroll(false);
    EXPECT_EQ(form->Left(), 192);
    EXPECT_EQ(form->Top(), 0);
    EXPECT_EQ(form->Width(), 579);
    EXPECT_EQ(form->Height(), 704);
    EXPECT_EQ(form->ClientWidth(), 579);
    EXPECT_EQ(form->ClientHeight(), 704);

    auto* label = TComponent::Create<TLabel>(form);
    label->SetParent(form);
    label->SetAutoSize(false);
    label->SetBounds(174, 11, 41, 16);
    // The value does not fit a signed 32-bit number as written: 2147483651 - 4294967296 =
    // -2147483645, the tag expected below.
    label->SetTag(static_cast<int32_t>(0x80000003u));
    EXPECT_EQ(label->Left(), 174);
    EXPECT_EQ(label->Top(), 11);
    EXPECT_EQ(label->Width(), 41);
    EXPECT_EQ(label->Height(), 16);
    EXPECT_EQ(label->Tag(), -2147483645);

    // A control's own visibility holds whether its form shows or not.
    EXPECT_TRUE(label->Visible());
    // Visible is the control's own setting, while Showing also needs the form to be up. The steps
    // below change one and then the other to show that they are independent.
    EXPECT_FALSE(label->Showing());
    form->Show();
    EXPECT_TRUE(label->Showing());
    label->Hide();
    EXPECT_FALSE(label->Visible());
    EXPECT_FALSE(label->Widget()->isVisible());
    form->Hide();
    label->Show();
    EXPECT_TRUE(label->Visible());
    EXPECT_FALSE(label->Showing());
}

TEST_F(FormsTest, AFormInsideAnotherWindowHasNoFrameAndKeepsItsPlaceWhenResized) {
    auto* outer = app->CreateForm<TForm>();
    outer->SetBorderStyle(bsNone);
    outer->SetBounds(40, 30, 600, 400);
    outer->Show();
    auto* inner = TComponent::Create<TForm>(nullptr);
    inner->SetBorderStyle(bsDialog); // a fixed size, which only SetBounds changes
    inner->SetClientSize(120, 90);
    QWidget* w = inner->Widget();
    // Passing the flags keeps the form a window of its kind; setParent without them would turn it
    // into a plain child widget.
    w->setParent(app->OwnerWindow(), w->windowFlags());
    EmbedInWindow(w, outer->Widget());
    // Taken after embedding, so these sizes must already be free of any frame, and the loop below
    // can reuse them for each move.
    const int width = inner->Width(), height = inner->Height();
    EXPECT_EQ(QSize(width, height), w->size()) << "the holding window is no frame";

    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown)
            inner->Show();
        // Places relative to the holding window, off its edges too.
        struct TCase {
            int left, top;
        };
        // The second place is left of the holding window's edge and the third runs over its far
        // edges, so positions must not be clamped. The last one, 11, 22, is where the resize
        // checks start.
        for (TCase c : {TCase{10, 20}, TCase{-3, 5}, TCase{550, 350}, TCase{11, 22}}) {
            MoveWindow(*inner, c.left, c.top, width, height, true);
            EXPECT_EQ(QPoint(inner->Left(), inner->Top()), QPoint(c.left, c.top));
            EXPECT_EQ(GetWindowRect(w), QRect(c.left, c.top, width, height));
        }
        // A new size keeps the place, and the place holds for Qt as well.
        inner->SetHeight(height + 25);
        // Only the height was given. The other three values must survive, in the form's own record
        // as well as in the widget's geometry.
        EXPECT_EQ(QRect(inner->Left(), inner->Top(), inner->Width(), inner->Height()),
                  QRect(11, 22, width, height + 25));
        EXPECT_EQ(w->geometry(), QRect(11, 22, width, height + 25));
        // Back to the first size, so the round with the form shown starts from the same state as
        // the hidden one.
        inner->SetBounds(11, 22, width, height);
        EXPECT_EQ(w->geometry(), QRect(11, 22, width, height));
    }
    // Without an X server nothing goes past Qt.
    EXPECT_FALSE(OnXServer());
    EXPECT_FALSE(MoveNativeWindow(w, 1, 2));
    EXPECT_FALSE(StopStructureEvents(w));
    EXPECT_FALSE(LeaveBlackToServer(outer->Widget()));
    inner->Free();
}

TEST_F(FormsTest, ClientSizeBorderWidthAndCentring) {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetBorderStyle(bsToolWindow);
    form->SetClientSize(305, 73);
    form->SetBorderWidth(4);
    EXPECT_EQ(form->ClientWidth(), 305);
    EXPECT_EQ(form->ClientHeight(), 73);
    // The border is added outside the client area on both sides: 305 + 2 * 4 = 313.
    EXPECT_EQ(form->Widget()->width(), 313);
    form->SetPosition(poScreenCenter);
    form->Show();
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The division drops a half pixel: a form 313 wide on a screen 800 wide that starts at 0 would
    // be placed at 243.
    EXPECT_EQ(form->Left(), screen.x() + (screen.width() - form->Width()) / 2);
    EXPECT_EQ(form->Top(), screen.y() + (screen.height() - form->Height()) / 2);
}

TEST_F(FormsTest, AutoScrollShowsScrollBarsForControlsBeyondTheClientArea) {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetClientSize(200, 100);
    auto* label = TComponent::Create<TLabel>(form);
    label->SetParent(form);
    label->SetAutoSize(false);
    // The label ends at 80 + 60 = 140, below the client height of 100, but at 8 + 50 = 58 across.
    // Only the vertical bar is needed, even after that bar has narrowed the client area.
    label->SetBounds(8, 80, 50, 60);
    EXPECT_TRUE(form->AutoScroll());
    EXPECT_TRUE(form->VertScrollBarVisible());
    EXPECT_FALSE(form->HorzScrollBarVisible());
    EXPECT_LT(form->ClientWidth(), 200); // the bar takes its share
    // A hidden control does not count towards the scroll range, so the bar goes away with it and
    // returns with it.
    label->Hide();
    EXPECT_FALSE(form->VertScrollBarVisible());
    label->Show();
    form->SetAutoScroll(false);
    EXPECT_FALSE(form->VertScrollBarVisible());
    EXPECT_EQ(form->ClientWidth(), 200);
}

// Child changes are laid out once, later: the scroll bars are current
// whenever the form's size is asked for, when the window is painted, and after
// the next turn of the message loop, without anyone asking.
TEST_F(FormsTest, TheScrollRangeFollowsChildChangesWhenItMatters) {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetClientSize(200, 100);
    auto* label = TComponent::Create<TLabel>(form);
    label->SetParent(form);
    label->SetAutoSize(false);
    label->SetBounds(8, 8, 50, 20);
    form->Show();
    QScrollBar* bar = nullptr;
    // The form gives no access to its bars, so the vertical one is looked up among the widget's
    // children.
    for (QScrollBar* b : form->Widget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            bar = b;
    ASSERT_NE(bar, nullptr);
    app->ProcessMessages();
    EXPECT_TRUE(bar->isHidden());

    // Many changes in a row, the last of them beyond the client area.
    for (int top = 10; top <= 120; top += 10)
        label->SetTop(top);
    // One turn of the loop has to lay out the whole run of changes; nothing has asked for the
    // form's size since the first of them.
    app->ProcessMessages();
    EXPECT_FALSE(bar->isHidden());
    // The last top is 120 and the label is 20 high, so it ends at 140. With a client height of 100
    // the bar can move by 40.
    EXPECT_EQ(bar->maximum(), 140 - form->ClientHeight());

    label->SetTop(8);
    // The label fits again, but the loop is not turned: painting at once must itself bring the
    // bars up to date.
    form->Widget()->repaint();
    EXPECT_TRUE(bar->isHidden());

    // Here neither a loop turn nor a repaint follows. Asking for the bar or for the client width
    // has to trigger the layout, and the label now ends at 308.
    label->SetHeight(300);
    EXPECT_TRUE(form->VertScrollBarVisible());
    EXPECT_LT(form->ClientWidth(), 200);
    label->Hide();
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_FALSE(form->VertScrollBarVisible());
}

// One row of the table below: the settings given to a form, the window flags that must all be set
// as a result and those of which none may be.
struct BorderCase {
    TBorderStyle style;
    TBorderIcons icons;
    TFormStyle formStyle;
    Qt::WindowFlags wanted;
    Qt::WindowFlags unwanted;
};

class BorderStyles : public FormsTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderStyles, MapToWindowFlags) {
    const BorderCase& c = GetParam();
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetBorderStyle(c.style);
    form->SetBorderIcons(c.icons);
    form->SetFormStyle(c.formStyle);
    Qt::WindowFlags f = form->Widget()->windowFlags();
    // Compared with the whole mask and not with zero, because Qt::Dialog and Qt::Tool consist of
    // several bits and a part of them would not do.
    EXPECT_EQ(f & c.wanted, c.wanted);
    EXPECT_EQ(f & c.unwanted, Qt::WindowFlags());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BorderStyles,
    ::testing::Values(
        BorderCase{bsNone, 0, fsNormal, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint},
        BorderCase{bsDialog, 0, fsStayOnTop, Qt::Dialog | Qt::WindowStaysOnTopHint,
                   Qt::WindowCloseButtonHint | Qt::FramelessWindowHint},
        BorderCase{bsDialog, biSystemMenu, fsNormal, Qt::Dialog | Qt::WindowCloseButtonHint,
                   Qt::WindowMinimizeButtonHint},
        BorderCase{bsToolWindow, biSystemMenu, fsNormal, Qt::Tool, Qt::FramelessWindowHint},
        BorderCase{bsSizeable, biSystemMenu | biMinimize, fsNormal,
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
                   Qt::WindowMaximizeButtonHint}));

TEST_F(FormsTest, ABorderlessMaximisedFormCoversTheScreen) {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(192, 0, 579, 704);
    form->Show();
    // Maximised only after the bounds were set and the form shown, so that there is a normal place
    // to return to: the end of the test expects the width 579 and the left edge 192 again.
    form->SetWindowState(wsMaximized);
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The new size may arrive with a later event, so the loop is turned until the width matches,
    // for at most two seconds.
    EXPECT_TRUE(ProcessUntil([&] { return form->Width() == screen.width(); }));
    EXPECT_EQ(form->Height(), screen.height());
    EXPECT_EQ(form->ClientWidth(), screen.width());
    EXPECT_EQ(form->WindowState(), wsMaximized);
    form->SetWindowState(wsNormal);
    EXPECT_TRUE(ProcessUntil([&] { return form->Width() == 579; }));
    EXPECT_EQ(form->Left(), 192);
}

TEST_F(FormsTest, OnlyTheMainFormHasNoOwnerWindow) {
    auto* main = app->CreateForm<TForm>();
    auto* other = TComponent::Create<TForm>(nullptr);
    main->Show();
    other->Show();
    EXPECT_EQ(main->Widget()->parentWidget(), nullptr);
    // A parent does not make the form a child widget. It stays a window of its own, as the last
    // check shows, and the owner window itself is never visible.
    EXPECT_EQ(other->Widget()->parentWidget(), app->OwnerWindow());
    EXPECT_FALSE(app->OwnerWindow()->isVisible());
    EXPECT_TRUE(other->Widget()->isWindow());
}

// --- the message hook -----------------------------------------------------------

TEST_F(FormsTest, TheHookSeesPointerMovesWithTheirPositionBeforeTheControls) {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 300, 200);
    auto* box = TComponent::Create<TPaintBox>(form);
    box->SetParent(form);
    box->SetBounds(0, 0, 300, 200);
    int boxMoves = 0;
    box->OnMouseMove = [&](TControl&, TShiftState, int, int) { ++boxMoves; };
    form->Show();
    app->ProcessMessages();

    std::vector<TMsg> seen;
    bool swallow = false;
    // The hook sets handled from swallow, so the first move is seen here but must not reach the
    // paint box. The check on boxMoves would fail if the control had been served first.
    app->OnMessage = [&](TMsg& msg, bool& handled) {
        if (msg.message == WM_MOUSEMOVE) {
            EXPECT_EQ(boxMoves, 0) << "the hook runs before the control";
            seen.push_back(msg);
            handled = swallow;
        }
    };
    swallow = true;
    PostMouseMove(*form, QPoint(15, 40));
    app->ProcessMessages();
    ASSERT_EQ(seen.size(), 1u);
    // The x position is in the low 16 bits and y in the next 16: for 15, 40 the low 32 bits are 40
    // * 65536 + 15 = 2621455.
    EXPECT_EQ(seen[0].lParam & 0xFFFF, 15);
    EXPECT_EQ((seen[0].lParam >> 16) & 0xFFFF, 40);
    EXPECT_EQ(seen[0].pt, form->WindowHandle()->mapToGlobal(QPoint(15, 40)));
    EXPECT_EQ(seen[0].form, form);
    EXPECT_EQ(boxMoves, 0) << "a handled message goes no further";

    swallow = false;
    // This hook leaves handled alone, so the second move is recorded and then goes on to the box.
    app->OnMessage = [&](TMsg& msg, bool&) {
        if (msg.message == WM_MOUSEMOVE)
            seen.push_back(msg);
    };
    PostMouseMove(*form, QPoint(20, 50));
    app->ProcessMessages();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(boxMoves, 1);
}

TEST_F(FormsTest, TheHookSeesKeysOfEveryWindowAndTellsSystemKeysApart) {
    auto* first = TComponent::Create<TForm>(nullptr);
    auto* second = TComponent::Create<TForm>(nullptr);
    first->Show();
    second->Show();
    app->ProcessMessages();
    std::vector<TMsg> seen;
    // Owned by the first form, yet its hook has to see the keys of both windows.
    TApplicationEvents* events = TComponent::Create<TApplicationEvents>(first);
    events->OnMessage = [&](TMsg& msg, bool&) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            seen.push_back(msg);
    };
    PostKey(*first, Qt::Key_A);
    PostKey(*second, Qt::Key_Escape);
    PostKey(*second, Qt::Key_Alt, Qt::AltModifier);
    PostKey(*first, Qt::Key_X, Qt::AltModifier | Qt::ControlModifier);
    app->ProcessMessages();
    // Four presses and four releases were queued. The filter keeps only the key-down kinds, so
    // four entries remain, in the order of posting across both windows.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, WM_KEYDOWN);
    EXPECT_EQ(seen[0].wParam, uintptr_t('A'));
    EXPECT_EQ(seen[0].form, first);
    EXPECT_EQ(seen[1].message, WM_KEYDOWN);
    EXPECT_EQ(seen[1].wParam, 0x1Bu);
    EXPECT_EQ(seen[1].form, second);
    EXPECT_EQ(seen[2].message, WM_SYSKEYDOWN);
    // Alt pressed by itself is a system key and arrives as 0x12, whereas Escape above is an
    // ordinary key with 0x1B.
    EXPECT_EQ(seen[2].wParam, 0x12u);
    EXPECT_EQ(seen[3].message, WM_KEYDOWN); // with Ctrl held, Alt makes no system key
}

TEST_F(FormsTest, PostedActivationMessagesPassTheHookThenReachTheForm) {
    auto* form = TComponent::Create<TForm>(nullptr);
    std::vector<uint32_t> seen;
    app->OnMessage = [&](TMsg& msg, bool&) { seen.push_back(msg.message); };
    form->Show();
    app->ProcessMessages();
    // The window system's own activation of a shown window is not queued.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_ACTIVATE), 0);
    app->PostMessage(form, WM_ACTIVATE, 1);
    app->PostMessage(form, WM_ACTIVATEAPP, 1);
    app->PostMessage(form, WM_NCACTIVATE, 1);
    // Queued last, so the three activation messages are handled while the form is still visible.
    app->PostMessage(form, WM_CLOSE);
    app->ProcessMessages();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_ACTIVATE), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_ACTIVATEAPP), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_NCACTIVATE), 1);
    EXPECT_FALSE(form->Visible()); // WM_CLOSE closed it
}

// --- idle processing and timers -------------------------------------------------

TEST_F(FormsTest, IdleProcessingIsCalledAgainAtOnceWhileNotDone) {
    auto* form = app->CreateForm<TForm>();
    (void)form;
    app->SetShowMainForm(false);
    int idles = 0;
    app->OnIdle = [&](TComponent&, bool& done) {
        ++idles;
        // Calls 1 to 49 report unfinished work, and no message arrives to wake the loop. The count
        // can reach 50 only if idle processing is called again without waiting; call 50 reports
        // done and asks for the end.
        done = idles >= 50;
        if (idles == 50)
            app->Terminate();
    };
    app->Run();
    EXPECT_EQ(idles, 50);
}

TEST_F(FormsTest, IdleProcessingThatIsDoneWaitsForNewMessages) {
    auto* timer = TComponent::Create<TTimer>(nullptr);
    int ticks = 0;
    timer->SetInterval(30);
    timer->OnTimer = [&](TComponent&) { ++ticks; };
    int idles = 0;
    TApplicationEvents* events = TComponent::Create<TApplicationEvents>(nullptr);
    events->OnIdle = [&](TComponent&, bool& done) {
        ++idles;
        // Reporting done lets the loop sleep until something arrives, which here is the next tick.
        // If it did not sleep, idles would run far past the limit checked below.
        done = true;
    };
    while (ticks < 4)
        app->HandleMessage();
    // One idle turn per wake-up, not a busy loop: the loop slept between ticks.
    EXPECT_LE(idles, 4 * 4);
    EXPECT_GE(idles, 1);
}

TEST_F(FormsTest, ATickTakesOnePassOfTheDispatcher) {
    // A timer that only ticks, as the saver's move timer: after the wait that
    // brought a tick the loop goes on to idle processing and waits again,
    // without a pass that only finds nothing more to do.
    auto* timer = TComponent::Create<TTimer>(nullptr);
    int ticks = 0;
    timer->SetInterval(20);
    timer->OnTimer = [&](TComponent&) { ++ticks; };
    int idles = 0;
    TApplicationEvents* events = TComponent::Create<TApplicationEvents>(nullptr);
    events->OnIdle = [&](TComponent&, bool& done) {
        ++idles;
        done = true;
    };
    // The dispatcher says it is awake once for each pass.
    int passes = 0;
    // The lambda counts into a local variable by reference, so the connection must be cut before
    // the test returns; the dispatcher lives longer.
    auto counted = QObject::connect(QAbstractEventDispatcher::instance(),
                                    &QAbstractEventDispatcher::awake, [&] { ++passes; });
    // Takes the work left over from starting up, so that it is not counted. The counters are set
    // to zero after it.
    app->HandleMessage();
    const int start = ticks;
    passes = idles = 0;
    while (ticks < start + 5)
        app->HandleMessage();
    QObject::disconnect(counted);
    EXPECT_GE(idles, 5);
    // Five ticks may take at most six passes. The spare one allows for a single pass that brought
    // no tick.
    EXPECT_LE(passes, ticks - start + 1);
}

TEST_F(FormsTest, ATimerFiresOnTheLoopAndRestartsWhenEnabledAgain) {
    auto* timer = TComponent::Create<TTimer>(nullptr);
    int ticks = 0;
    timer->OnTimer = [&](TComponent& sender) {
        EXPECT_EQ(&sender, timer);
        ++ticks;
    };
    timer->SetInterval(5);
    EXPECT_TRUE(ProcessUntil([&] { return ticks >= 3; }));
    timer->SetEnabled(false);
    // Remembered so that the next 40 ms, eight intervals of this timer, can be shown to bring no
    // further tick.
    int stopped = ticks;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 40)
        app->ProcessMessages();
    EXPECT_EQ(ticks, stopped);
    timer->SetEnabled(true);
    EXPECT_TRUE(ProcessUntil([&] { return ticks > stopped; }));
    EXPECT_THROW(timer->SetInterval(-1), ERangeError);
}

TEST_F(FormsTest, AnErrorInAHandlerComesOutOfTheLoop) {
    auto* timer = TComponent::Create<TTimer>(nullptr);
    timer->SetInterval(1);
    timer->OnTimer = [&](TComponent&) {
        // Stopped before throwing, since a timer of 1 ms would otherwise throw again whenever the
        // loop is next turned.
        timer->SetEnabled(false);
        throw EFileError("disk gone");
    };
    try {
        // The condition never holds, so this ends either with the handler's error or after one
        // second, and then FAIL reports that the error was lost.
        ProcessUntil([] { return false; }, 1000);
        FAIL() << "the error was lost";
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "disk gone");
    }
}

// --- modal forms ----------------------------------------------------------------

namespace {

// The buttons belong to the form and are freed with it, so these pointers are good only as long as
// the form is.
struct TDialogPair {
    TForm* form;
    TButton* ok;
    TButton* cancel;
};

// Builds the dialog that the modal tests share. Enter goes to the default button and Esc to the
// cancel button, and each button's modal result is what ShowModal returns after it is pressed. The
// form is left hidden, as ShowModal requires.
TDialogPair MakeDialog() {
    auto* form = TComponent::Create<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetClientSize(200, 80);
    auto* ok = TComponent::Create<TButton>(form);
    ok->SetParent(form);
    ok->SetBounds(10, 40, 75, 25);
    ok->SetCaption("Ok");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = TComponent::Create<TButton>(form);
    cancel->SetParent(form);
    cancel->SetBounds(100, 40, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    return {form, ok, cancel};
}

} // namespace

TEST_F(FormsTest, AModalFormAnswersOkOnEnterAndCancelOnEscOrClose) {
    TDialogPair d = MakeDialog();
    // Arranged before ShowModal, whose own loop then runs the poll. Each action serves one modal
    // run, so every ShowModal below has its own.
    WhenModal([](TForm& f) { PostKey(f, Qt::Key_Return); });
    EXPECT_EQ(d.form->ShowModal(), mrOk);
    EXPECT_FALSE(d.form->Visible());

    WhenModal([](TForm& f) { PostKey(f, Qt::Key_Escape); });
    EXPECT_EQ(d.form->ShowModal(), mrCancel);

    WhenModal([](TForm& f) { f.Widget()->close(); });
    EXPECT_EQ(d.form->ShowModal(), mrCancel);
    EXPECT_FALSE(d.form->Modal());
}

TEST_F(FormsTest, EnterPressesTheFocusedButtonRatherThanTheDefaultOne) {
    TDialogPair d = MakeDialog();
    WhenModal([d](TForm& f) {
        // The focus has to be moved once the form is up and before the key is queued, so that
        // Enter finds Cancel focused although Ok is the default.
        d.cancel->SetFocus();
        PostKey(f, Qt::Key_Return);
    });
    EXPECT_EQ(d.form->ShowModal(), mrCancel);
}

TEST_F(FormsTest, CloseAndThenAModalResultGiveThatResult) {
    TDialogPair d = MakeDialog();
    // Without this the button would supply mrOk by itself, and the test would not show that the
    // handler's result counts.
    d.ok->SetModalResult(mrNone);
    d.ok->OnClick = [&](TComponent&) {
        // Closing a modal form alone answers mrCancel, as the close box does. The result set
        // afterwards in the same handler replaces it before ShowModal returns.
        d.form->Close();
        d.form->SetModalResult(mrOk);
    };
    WhenModal([d](TForm&) { d.ok->Click(); });
    EXPECT_EQ(d.form->ShowModal(), mrOk);
}

TEST_F(FormsTest, ATerminateRequestClosesAnOpenModalFormAsCancelled) {
    TDialogPair d = MakeDialog();
    int closes = 0;
    d.form->OnClose = [&](TComponent&, TCloseAction&) { ++closes; };
    // The request is made inside the modal loop, which must notice it, cancel the form and return;
    // the application counts as terminated afterwards.
    WhenModal([this](TForm&) { app->Terminate(); });
    EXPECT_EQ(d.form->ShowModal(), mrCancel);
    EXPECT_TRUE(app->Terminated());
    EXPECT_FALSE(d.form->Visible());
    // After the end every further modal loop ends at once.
    EXPECT_EQ(d.form->ShowModal(), mrCancel);
}

TEST_F(FormsTest, ShowModalRefusesAVisibleFormAndRecoversFromAnError) {
    TDialogPair d = MakeDialog();
    d.form->Show();
    EXPECT_THROW(d.form->ShowModal(), Exception);
    d.form->Hide();
    d.ok->OnClick = [](TComponent&) { throw EParseError("bad input"); };
    // Clicks through Qt's own slot, so the handler's error has to pass through Qt's signal
    // delivery before it comes out of ShowModal. The form must still end up hidden and no longer
    // modal.
    WhenModal([d](TForm&) { d.ok->Widget()->metaObject()->invokeMethod(d.ok->Widget(), "click"); });
    EXPECT_THROW(d.form->ShowModal(), EParseError);
    EXPECT_FALSE(d.form->Visible());
    EXPECT_FALSE(d.form->Modal());
}

TEST_F(FormsTest, AFormMayReleaseItselfFromItsOwnHandler) {
    TDialogPair d = MakeDialog();
    d.form->Show();
    std::weak_ptr<void> alive = d.form->Alive();
    d.ok->OnClick = [&](TComponent&) { d.form->Release(); };
    // Queued, so the click runs from the loop and Release is called while the button's own handler
    // is still active. The form and its button must last until that handler has returned.
    QMetaObject::invokeMethod(d.ok->Widget(), "click", Qt::QueuedConnection);
    std::vector<uint32_t> seen;
    app->OnMessage = [&](TMsg& msg, bool&) { seen.push_back(msg.message); };
    EXPECT_TRUE(ProcessUntil([&] { return alive.expired(); }));
    // Messages still queued for the form are dropped with it.
    auto* other = TComponent::Create<TForm>(nullptr);
    app->PostMessage(other, WM_CLOSE);
    other->Free();
    // Drops what the hook saw of the first form. The close message for the freed form is still to
    // come if it was kept, so an empty list after the turn shows it was dropped.
    seen.clear();
    app->ProcessMessages();
    EXPECT_TRUE(seen.empty());
}
