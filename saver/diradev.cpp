// The screen saver's entry point: start-up, installation or the run mode of
// the command line, and the module finalisation.
#include "game/GameStartup.h"
#include "game/GlobalSingletons.h"
#include "platform/Files.h"
#include "platform/RuntimeFolder.h"
#include "platform/gui/CrashReporter.h"
#include "platform/gui/EmbeddedWindow.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TerminationSignal.h"
#include "platform/gui/WindowSystem.h"
#include "saver/ScreenSaverUtils.h"
#include "saver/SingleInstance.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace diradev;

namespace {

// The runs that draw into an X window they are given, by name; empty for
// the others, which open windows of their own.
std::string XWindowRun(const TSaverCommand& command) {
    if (command.Host != 0)
        return "the run inside a given window (-window-id, --root, XSCREENSAVER_WINDOW)";
    if (command.Mode == smPreview)
        return "the preview (/p)";
    return {};
}

int SaverMain(int argc, char** argv) {
    SetSaverArguments(argc, argv);
    TSaverCommand command;
    try {
        // Options and bad window ids are answered before any window exists,
        // and without a display.
        command = ReadSaverCommandLine(SaverArguments(), std::getenv("XSCREENSAVER_WINDOW"),
                                       [] { return TWindowId(1); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "diradev: %s\n", error.what());
        return 1;
    }
    if (command.Help) {
        std::fputs(SaverUsage().c_str(), stdout);
        return 0;
    }
    if (command.Version) {
        std::printf("diradev %s\n", SaverVersion);
        return 0;
    }
    TWindowSystemChoice windows =
        ChooseWindowSystem(SessionDisplaysFromEnvironment(), XWindowRun(command), CanOpenDisplay);
    if (!windows.Error.empty()) {
        std::fprintf(stderr, "diradev: %s\n", windows.Error.c_str());
        return 1;
    }
    ApplyWindowSystem(windows);
    // MATE's screen saver hands its display modules no XDG_RUNTIME_DIR; the
    // session's folder is the one every other run of the user's sees.
    RestoreRuntimeFolder();
    bool embedded = command.Host != 0;
    if (command.SingleInstance())
        CheckSingleInstance();
    int code = 0;
    try {
        TApplication app(argc, argv);
        app.SetTitle(DefaultApplicationTitle(GetExecutablePath()));
        // Inside the daemon's window nobody could answer an error box; its
        // log takes standard error.
        SetCrashReporterWindowMode(!embedded);
        ApplySingleInstance();
        // The XScreenSaver daemon ends its display modules with SIGTERM.
        OnTerminationSignal([&app](int) { app.Terminate(); });
        StartGame();
        std::string title = Game->GetGameTitle();
        if (!InstallSaver(title, SaverVersion, SaverFileName))
            RunSaver(title, SaverVersion, SaverFileName);
    } catch (const TEndProcess& end) {
        code = end.ExitCode;
    }
    OnTerminationSignal(nullptr);
    SetCrashReporterWindowMode(false);
    ReleaseSingleInstance();
    StopGame();
    return code;
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The saver runs for hours, and every page paints picture-sized
    // temporaries whose size follows the card's. glibc's adaptive threshold
    // soon puts such blocks in the heap, whose top then keeps growing; with a
    // fixed one every large block gets memory of its own, given back when
    // it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    IgnoreFileSizeSignal();
    InstallCrashReporter();
    return RunWithCrashReporter([&] { return SaverMain(argc, argv); });
}
