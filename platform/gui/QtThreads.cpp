#include "platform/gui/QtThreads.h"

#include <QAccessible>
#include <QByteArray>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

namespace diradev {

namespace {

QtMessageHandler g_previous = nullptr;

// What Qt says when the system refuses it a thread, followed by the
// system's reason in parentheses.
constexpr char kRefused[] = "QThread::start: Thread creation error";

void EndOnRefusedThread(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray text = message.toLocal8Bit();
    if (!text.startsWith(kRefused)) {
        if (g_previous)
            g_previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", text.constData());
        return;
    }
    QByteArray reason = text.mid(static_cast<qsizetype>(sizeof kRefused - 1)).trimmed();
    if (reason.startsWith('(') && reason.endsWith(')'))
        reason = reason.mid(1, reason.size() - 2);
    // Whoever asked for the thread now waits for it for ever: end here, no
    // error box (it would need the very threads that are missing).
    std::fprintf(stderr,
                 "Cannot start a thread that Qt needs: %s (is the limit of processes or of "
                 "memory too low?)\n",
                 reason.isEmpty() ? "refused" : reason.constData());
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

void EndProcessWhenQtCannotStartAThread() {
    QtMessageHandler previous = qInstallMessageHandler(EndOnRefusedThread);
    if (previous != EndOnRefusedThread)
        g_previous = previous;
}

void StartQtThreads() {
    // The accessibility bridge connects to D-Bus through a thread of its
    // own; the first widget shown or named would make it.
    QAccessible::isActive();
    // Large fills and conversions are split over the global pool and waited
    // for. One worker, started now and never retired, takes every part.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->start([] {});
    pool->waitForDone();
}

} // namespace diradev
