// The screen-saver command line, the password change, the installation and
// the dispatch to the run modes.
#pragma once

#include "platform/gui/EmbeddedWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace diradev {

enum TSaverMode { smSetPassword = 0, smPreview = 1, smConfigure = 2, smRun = 3 };

inline constexpr const char* SaverVersion = "3.05";
inline constexpr const char* SaverFileName = "diradev.scr";
// The saver's name as the display settings list it (string resource 1 on
// Windows); XScreenSaver's settings program reads it from diradev.xml.
inline constexpr const char* SaverDisplayName = "Brontar Army Builder Screen Saver";

extern TSaverMode SaverMode;
// The window handle of the command line; 0 until one is read.
extern std::uint32_t ParentWindow;
// The window the XScreenSaver daemon (or its settings program) gave us to
// draw into; 0 for the Windows modes.
extern TWindowId HostWindow;
// HostWindow is the real root window (--root with no window from a daemon):
// the card is painted into it, behind every other window.
extern bool DrawOnRoot;
// -window: the run shows in an ordinary window of its own.
extern bool OwnWindow;

// The program's arguments without its name; the entry point stores them.
void SetSaverArguments(int argc, char** argv);
void SetSaverArguments(std::vector<std::string> arguments);
const std::vector<std::string>& SaverArguments();

// Seconds between two figures that --page-seconds accepts, and the default.
inline constexpr int MinPageSeconds = 2;
inline constexpr int MaxPageSeconds = 120;
inline constexpr int DefaultPageSeconds = 10;

// What the command line asks for, before anything runs.
struct TSaverCommand {
    TSaverMode Mode = smConfigure;
    std::uint32_t Parent = 0;
    TWindowId Host = 0;
    bool Root = false;      // Host is the real root window
    bool OwnWindow = false; // -window
    bool Help = false;
    bool Version = false;
    int PageSeconds = 0; // 0: not given
    bool Wide = false;

    // The runs that draw into a window of the caller's (or of their own)
    // run side by side, one per window; the Windows modes keep the guard.
    bool SingleInstance() const { return Host == 0 && !OwnWindow; }
};
// Reads the options of a display module first, wherever they stand:
// --help/-h, --version, -root, -window-id ID, -window, --page-seconds N,
// --wide (one or two leading dashes each), and $XSCREENSAVER_WINDOW
// (`environment` stands for the variable, null when unset); then the Windows
// switches from the arguments that are left. An explicit -window-id wins over
// -root, which takes the daemon's window when there is one and else the root
// window (`root` answers its id). Raises EConvertError for a window id that
// is no number, a number out of bounds, an option without its value or one
// that is unknown.
TSaverCommand ReadSaverCommandLine(const std::vector<std::string>& arguments,
                                   const char* environment, const std::function<TWindowId()>& root);
// What --help prints: every mode and option.
std::string SaverUsage();
// A window id as XScreenSaver writes it: 0x... hexadecimal or decimal.
// Raises EConvertError otherwise.
TWindowId ParseWindowId(const std::string& text);

// Fills SaverMode, ParentWindow, HostWindow, DrawOnRoot, OwnWindow and the
// saver's settings (page time, arrangement) from the stored arguments; in
// password mode it carries out the password change, which ends the process.
void ParseSaverCommandLine();

// Thrown to end the process from deep inside the run; the entry point takes
// it, finalises and exits with the code.
struct TEndProcess {
    int ExitCode = 0;
};

// The password change through the system library; the process ends.
[[noreturn]] void ChangeSaverPassword();
// Its work without the box and the end: answers the error message, empty
// when the library was called.
std::string CallPasswordLibrary(const std::vector<std::string>& arguments);

// The message boxes of this module, replaceable so that tests can answer
// them. `owner` is a foreign window id or 0. Answers the button pressed
// (mrYes, mrNo, mrOk).
enum TSaverBoxKind { sbError, sbQuestion };
using TSaverMessageBox = std::function<int(TSaverBoxKind kind, const std::string& text,
                                           const std::string& caption, TWindowId owner)>;
void SetSaverMessageBox(TSaverMessageBox box); // null: the standard boxes
int SaverMessageBox(TSaverBoxKind kind, const std::string& text, const std::string& caption,
                    TWindowId owner);

// The application's title before any form sets one: the executable's file
// name up to its first dot, every letter after the first in lower case.
std::string DefaultApplicationTitle(const std::string& executablePath);

// True when the executable runs under a name ending in ".exe" (the
// installation then ran, whatever the user chose).
bool InstallSaver(const std::string& title, const std::string& version,
                  const std::string& fileName);
// Parses the command line, creates the form of the mode and runs the
// message loop until the application ends.
void RunSaver(const std::string& title, const std::string& version, const std::string& fileName);

} // namespace diradev
