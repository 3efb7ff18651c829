#include "platform/gui/CrashReporter.h"

#include "platform/Windows1252.h"
#include "platform/gui/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace diradev {

namespace {

bool g_windowMode = false;
TErrorBoxFunction g_box = nullptr;
bool g_reporting = false;
std::string g_title;

// The box of an error that ended the run: the application's forms are
// usually gone by now (the error left the scope that held them), so the box
// may need an application of its own.
void StandardErrorBox(const std::string& message) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    std::unique_ptr<QApplication> own;
    if (!app) {
        // Only where the first one was made: the main thread.
        if (gettid() != getpid())
            return;
        static int argc = 1;
        static char name[] = "diradev";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
        app = own.get();
    } else if (QThread::currentThread() != app->thread()) {
        return;
    } else {
        // A window still up (the saver's covers the screen and holds the
        // keyboard) would hide the box, or take what answers it.
        if (QWidget* grabber = QWidget::keyboardGrabber())
            grabber->releaseKeyboard();
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
    }
    QString title =
        g_title.empty() ? QGuiApplication::applicationDisplayName() : ToQString(g_title);
    QMessageBox::critical(nullptr, title, ToQString(message));
}

[[noreturn]] void TerminateHandler() {
    std::exception_ptr e = std::current_exception();
    if (e)
        ReportFatalError(e);
    ReportFatalError("The program ended abnormally");
}

} // namespace

void InstallCrashReporter() {
    std::set_terminate(TerminateHandler);
}

void SetCrashReporterWindowMode(bool on) {
    g_windowMode = on;
}

void SetCrashReporterTitle(const std::string& title) {
    g_title = title;
}

bool CrashReporterWindowMode() {
    return g_windowMode;
}

void SetCrashReporterErrorBox(TErrorBoxFunction box) {
    g_box = box;
}

std::string ExceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

void ReportFatalError(std::exception_ptr error) {
    ReportFatalError(ExceptionMessage(error));
}

void ReportFatalError(const std::string& message) {
    // Our messages are Windows-1252; the terminal wants UTF-8.
    std::fprintf(stderr, "%s\n", Windows1252ToUtf8(message).c_str());
    std::fflush(nullptr);
    // An error raised by the box itself must not loop back here.
    if (g_windowMode && !g_reporting) {
        g_reporting = true;
        try {
            (g_box ? g_box : StandardErrorBox)(message);
        } catch (...) {
        }
    }
    std::_Exit(1);
}

int RunWithCrashReporter(const std::function<int()>& body) {
    try {
        return body();
    } catch (...) {
        ReportFatalError(std::current_exception());
    }
}

} // namespace diradev
