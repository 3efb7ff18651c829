/*
 * Carries signals to the event loop through one process-wide pipe, which stays open once made.
 * WriteSignal sends the signal number as a single byte, the notifier wakes, and Take hands the
 * number to the stored handler. Installing readies the pipe, handler and notifier before hooking
 * the signals, so WriteSignal has a pipe to write to.
 */
#include "platform/gui/TerminationSignal.h"

#include "core/Exception.h"
#include "platform/SystemError.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace diradev {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> g_notifier;
std::function<void(int)> g_handler;

extern "C" void WriteSignal(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t n = write(g_pipe[1], &byte, 1);
    errno = saved;
}

void Take() {
    unsigned char byte = 0;
    // The read end is non-blocking, so an empty pipe ends this loop instead of stalling the event
    // loop.
    while (read(g_pipe[0], &byte, 1) == 1)
        if (g_handler)
            g_handler(byte);
}

} // namespace

void OnTerminationSignal(std::function<void(int signal)> handler) {
    if (!handler) {
        for (int s : Signals)
            std::signal(s, SIG_DFL);
        g_notifier.reset();
        g_handler = nullptr;
        return;
    }
    if (g_pipe[0] < 0) {
        if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            throw Exception(std::string("Cannot create the signal pipe: ") +
                            SystemErrorText(errno));
    }
    g_handler = std::move(handler);
    if (!g_notifier) {
        g_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
        QObject::connect(g_notifier.get(), &QSocketNotifier::activated, [] { Take(); });
    }
    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Signals)
        sigaction(s, &action, nullptr);
}

} // namespace diradev
