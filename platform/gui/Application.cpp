#include "platform/gui/Forms.h"

#include "core/Exception.h"
#include "platform/gui/CrashReporter.h"
#include "platform/gui/DestroyedWindows.h"
#include "platform/gui/LabelText.h"
#include "platform/gui/MessageHook.h"
#include "platform/gui/QtText.h"
#include "platform/gui/QtThreads.h"
#include "platform/gui/WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define DIRADEV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIRADEV_LEAK_CHECK 1
#endif
#endif
#ifdef DIRADEV_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace diradev {

namespace {

TApplication* g_application = nullptr;

QAbstractEventDispatcher* Dispatcher() {
    return QAbstractEventDispatcher::instance();
}

// The application Qt keeps to the end of the process, where its teardown
// could hang.
std::unique_ptr<QApplication> g_kept;

// At exit, with its status: ends the process before the destructors of static
// objects run, which would unload Qt's platform under its running threads.
// The sanitizers' leak check, which would have run later, runs first.
void EndWithQtKept(int status, void*) {
    std::fflush(nullptr);
#ifdef DIRADEV_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
    if (g_application)
        throw Exception("There is already an application object");
    if (!qApp) {
        EndProcessWhenQtCannotStartAThread();
        m_ownQApp = std::make_unique<QApplication>(argc, argv);
        StartQtThreads();
    }
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    m_hook = std::make_unique<MessageHook>(this);
    qApp->installEventFilter(m_hook.get());
    m_owner = std::make_unique<QWidget>(nullptr, Qt::Tool);
    m_owner->winId();
    WatchForDestroyedWindows();
    g_application = this;
}

TApplication::~TApplication() {
    DestroyComponents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ForgetLaidParagraphs();
    StopWatchingDestroyedWindows();
    qApp->removeEventFilter(m_hook.get());
    m_owner.reset();
    QCoreApplication::removePostedEvents(m_hook.get());
    m_hook.reset();
    g_application = nullptr;
    if (m_ownQApp && OnWayland()) {
        // Qt's Wayland platform (6.4) can hang for ever taking down its
        // connection: an event thread told to stop may leave the read that
        // was prepared for it unfinished, and the other thread then waits
        // for that read. The connection goes with the process instead.
        g_kept = std::move(m_ownQApp);
        on_exit(EndWithQtKept, nullptr);
        return;
    }
    m_ownQApp.reset();
}

TApplication* TApplication::Instance() {
    return g_application;
}

TApplication& Application() {
    if (!g_application)
        throw Exception("The application object has not been created");
    return *g_application;
}

void TApplication::SetTitle(const std::string& title) {
    m_title = title;
    m_owner->setWindowTitle(ToQString(title));
    SetCrashReporterTitle(title);
}

TForm* TApplication::MainForm() const {
    return m_mainAlive.expired() ? nullptr : m_mainForm;
}

void TApplication::SetMainForm(TForm* form) {
    m_mainForm = form;
    m_mainAlive = form ? form->Alive() : std::weak_ptr<void>();
}

QWidget* TApplication::OwnerWindow() const {
    return m_owner.get();
}

void TApplication::KeepException(std::exception_ptr error) {
    if (!m_kept)
        m_kept = error;
    if (QAbstractEventDispatcher* d = Dispatcher())
        d->interrupt();
}

void TApplication::RethrowKept() {
    if (m_kept) {
        std::exception_ptr e = m_kept;
        m_kept = nullptr;
        std::rethrow_exception(e);
    }
}

bool TApplication::TakeQuit() {
    if (m_quitRequested) {
        m_quitRequested = false;
        m_terminated = true;
    }
    return m_terminated;
}

void TApplication::Terminate() {
    m_quitRequested = true;
    if (QAbstractEventDispatcher* d = Dispatcher())
        d->wakeUp();
}

void TApplication::ProcessMessages() {
    Dispatcher()->processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TakeQuit();
    RethrowKept();
}

void TApplication::HandleMessage() {
    if (TakeQuit())
        return;
    // Right after a wait the messages it brought are handled already: the
    // turn goes on to idle processing without looking for more, so a timer
    // tick costs one pass of the dispatcher, not two. What their handlers
    // queued is taken by the next wait, which then does not block.
    bool any = false;
    if (!m_justWaited) {
        any = Dispatcher()->processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RethrowKept();
        if (TakeQuit())
            return;
    }
    m_justWaited = false;
    if (!any)
        Idle();
}

void TApplication::Idle() {
    bool done = true;
    if (OnIdle)
        OnIdle(*this, done);
    EachEvents([&](TApplicationEvents& e) {
        if (e.OnIdle)
            e.OnIdle(e, done);
    });
    if (done && !m_quitRequested && !m_terminated) {
        Dispatcher()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        m_justWaited = true;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RethrowKept();
    }
}

void TApplication::Run() {
    TForm* main = MainForm();
    if (!main)
        return;
    if (m_showMainForm)
        main->Show();
    do {
        HandleMessage();
    } while (!m_terminated);
}

void TApplication::PostMessage(TForm* form, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!form)
        throw Exception("A message needs a form");
    TMsg msg;
    msg.form = form;
    msg.window = form->WindowHandle();
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.pt = QCursor::pos();
    m_hook->Post(msg, form->Alive());
}

bool TApplication::DispatchMessage(TMsg& msg) {
    bool handled = false;
    if (OnMessage)
        OnMessage(msg, handled);
    EachEvents([&](TApplicationEvents& e) {
        if (e.OnMessage)
            e.OnMessage(msg, handled);
    });
    return handled;
}

void TApplication::ShowException(const std::exception& error) {
    if (OnException) {
        OnException(error);
        return;
    }
    QMessageBox::critical(nullptr, ToQString(m_title), ToQString(error.what()));
}

template <class F> void TApplication::EachEvents(F&& visit) {
    // The handlers may add or free components: each goes over the list as it
    // was, skipping any freed meanwhile. A few fit on the stack, so that the
    // idle turn of every tick allocates nothing.
    std::array<TApplicationEvents*, 8> few;
    std::vector<TApplicationEvents*> many;
    TApplicationEvents** list = few.data();
    const size_t count = m_events.size();
    if (count > few.size()) {
        many = m_events;
        list = many.data();
    } else {
        std::copy(m_events.begin(), m_events.end(), few.begin());
    }
    for (size_t i = 0; i < count; ++i)
        if (std::find(m_events.begin(), m_events.end(), list[i]) != m_events.end())
            visit(*list[i]);
}

void TApplication::AddEvents(TApplicationEvents* events) {
    m_events.push_back(events);
}

void TApplication::RemoveEvents(TApplicationEvents* events) {
    m_events.erase(std::remove(m_events.begin(), m_events.end(), events), m_events.end());
}

TApplicationEvents::TApplicationEvents(TComponent* owner) : TComponent(owner) {
    Application().AddEvents(this);
}

TApplicationEvents::~TApplicationEvents() {
    if (TApplication* app = TApplication::Instance())
        app->RemoveEvents(this);
}

int RunApplication(int& argc, char** argv, const std::function<void(TApplication&)>& init) {
    TApplication app(argc, argv);
    if (init)
        init(app);
    app.Run();
    return 0;
}

} // namespace diradev
