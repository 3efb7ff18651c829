/*
 * Checks how a fatal error ends a process: what reaches standard error, whether the box hook runs
 * and which exit status results. Since a fatal report ends its process, those cases run through
 * InChild, which forks, runs the callback in the child and returns an Outcome to compare. Hooks
 * and modes are set inside the child, so they never carry over into the next test. Runs that end
 * normally are checked in the test process itself.
 */
#include "platform/gui/CrashReporter.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace diradev;

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs fn in a child process and collects its exit status and standard error.
Outcome InChild(const std::function<void()>& fn) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        dup2(pipeFd[1], 2);
        fn();
        _exit(0);
    }
    // The parent must give up its write end, or the read loop would never see end of file after
    // the child is gone.
    close(pipeFd[1]);
    Outcome o;
    char buf[512];
    ssize_t n;
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0)
        o.err.append(buf, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit codes stay in 0 to 255, so a death by signal is told apart by its sign: SIGABRT, signal
    // 6, gives -106.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -100 - WTERMSIG(status);
    return o;
}

std::string g_boxMessage;
void RecordBox(const std::string& message) {
    g_boxMessage = message;
    std::fprintf(stderr, "[box] %s\n", message.c_str());
}

TEST(CrashReporter, UncaughtErrorPrintsItsMessageAndExitsWithOne) {
    Outcome o = InChild([] {
        InstallCrashReporter();
        // Outside the test framework's own catch: nothing catches it.
        std::thread([] { throw EFileError("Cannot create file /x/diradev.scr"); }).join();
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "Cannot create file /x/diradev.scr\n");
}

TEST(CrashReporter, WindowModesShowTheBoxToo) {
    Outcome o = InChild([] {
        SetCrashReporterErrorBox(RecordBox);
        SetCrashReporterWindowMode(true);
        RunWithCrashReporter([]() -> int { throw Exception("Invalid data for D001"); });
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "Invalid data for D001\n[box] Invalid data for D001\n");

    Outcome quiet = InChild([] {
        SetCrashReporterErrorBox(RecordBox);
        SetCrashReporterWindowMode(false);
        RunWithCrashReporter([]() -> int { throw 42; });
    });
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err, "Unknown error\n");
}

TEST(CrashReporter, NormalRunsPassTheirStatusThrough) {
    EXPECT_EQ(RunWithCrashReporter([] { return 0; }), 0);
    EXPECT_EQ(RunWithCrashReporter([] { return 3; }), 3);
    EXPECT_EQ(ExceptionMessage(
                  std::make_exception_ptr(EConvertError("'x' is not a valid integer value"))),
              "'x' is not a valid integer value");
}

TEST(CrashReporter, MessagesReachTheTerminalAsUtf8) {
    // In Windows-1252 the byte E9 is an e with acute accent and 80 is the euro sign; they come out
    // as two and three bytes of UTF-8.
    Outcome o = InChild([] { ReportFatalError("Caf\xE9 \x80"); });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "Caf\xC3\xA9 \xE2\x82\xAC\n");
}

} // namespace
