/*
 * Turns the program's arguments into a run mode and carries that mode out. ReadSaverCommandLine
 * changes no globals and answers a TSaverCommand; ParseSaverCommandLine copies it into the globals
 * and the saver settings, and RunSaver then creates the matching form and enters the message loop.
 * The arguments must therefore be stored before RunSaver is called. Password mode leaves by
 * throwing TEndProcess and never reaches a form. InstallSaver ignores the command line and goes by
 * the executable's own name; its message boxes, like that of the password change, pass through
 * SaverMessageBox.
 */
#include "saver/ScreenSaverUtils.h"

#include "core/Exception.h"
#include "platform/Directories.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Library.h"
#include "platform/Registry.h"
#include "platform/gui/ForeignWindow.h"
#include "platform/gui/Forms.h"
#include "platform/gui/NativeWindow.h"
#include "platform/gui/QtText.h"
#include "saver/SaverSettings.h"
#include "saver/ssMain.h"
#include "saver/ssSetup.h"

#include <QMessageBox>
#include <QWindow>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace diradev {

// These starting values match a run without arguments; ParseSaverCommandLine overwrites them.
TSaverMode SaverMode = smConfigure;
std::uint32_t ParentWindow = 0;
TWindowId HostWindow = 0;
bool DrawOnRoot = false;
bool OwnWindow = false;

namespace {

std::vector<std::string> g_arguments;
TSaverMessageBox g_messageBox;

// Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 characters,
// stay as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A signed 32-bit decimal number; nothing else.
bool ReadInt32(const std::string& text, std::int32_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is skipped by hand.
    if (first != last && *first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // Text after the digits fails the end check, so 12a is refused instead of being read as 12; a
    // number beyond 32 bits sets error.
    return error == std::errc() && end == last && first != last;
}

// The handle of the Windows switches: a negative number or other text is 0.
std::uint32_t ReadHandle(const std::string& text) {
    std::int32_t value = 0;
    if (!ReadInt32(text, value) || value < 0)
        return 0;
    return static_cast<std::uint32_t>(value);
}

// StrToInt: a decimal integer, or the framework's conversion error.
std::int32_t StrToInt(const std::string& text) {
    std::int32_t value = 0;
    if (!ReadInt32(text, value))
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

// Shows a modal Qt box: an error offers OK alone, a question offers Yes and No with Yes as the
// default. The owner is used only if it fits 32 bits, the session is on an X server and the window
// still exists; otherwise the box opens without one.
int StandardBox(TSaverBoxKind kind, const std::string& text, const std::string& caption,
                TWindowId owner) {
    QMessageBox box(kind == sbError ? QMessageBox::Critical : QMessageBox::Information,
                    ToQString(caption), ToQString(text),
                    kind == sbError ? QMessageBox::Ok : (QMessageBox::Yes | QMessageBox::No));
    if (kind == sbQuestion)
        box.setDefaultButton(QMessageBox::Yes);
    // Only an X connection can take a foreign X window as the box's owner.
    if (owner && owner <= 0xFFFFFFFFu && OnXServer() &&
        TForeignWindow(static_cast<std::uint32_t>(owner)).IsWindow()) {
        // Asking for winId makes Qt create the native window now; before that, windowHandle would
        // answer null and no owner could be set.
        box.winId();
        if (QWindow* own = box.windowHandle()) {
            QWindow* foreign = QWindow::fromWinId(static_cast<WId>(owner));
            // The wrapper around the foreign window has no parent to free it, so its deletion is
            // tied to the end of the box.
            QObject::connect(&box, &QObject::destroyed, foreign, &QObject::deleteLater);
            own->setTransientParent(foreign);
        }
    }
    int answer = box.exec();
    if (answer == QMessageBox::Yes)
        return mrYes;
    if (answer == QMessageBox::No)
        return mrNo;
    return mrOk;
}

} // namespace

void SetSaverArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    SetSaverArguments(std::move(arguments));
}

void SetSaverArguments(std::vector<std::string> arguments) {
    g_arguments = std::move(arguments);
}

const std::vector<std::string>& SaverArguments() {
    return g_arguments;
}

// Reads 0x1A in base 16 as 26, and 26 in base 10 as the same id. A bare 0x is too short for the
// hexadecimal branch, so it is read as decimal, stops at the x and raises. A minus sign fails
// because the value is unsigned, and anything above 32 bits is refused.
TWindowId ParseWindowId(const std::string& text) {
    std::uint64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        first += 2;
        base = 16;
    }
    auto [end, error] = std::from_chars(first, last, value, base);
    if (first == last || error != std::errc() || end != last || value > 0xFFFFFFFFu)
        throw EConvertError("'" + text + "' is not a valid window id");
    return value;
}

namespace {

// An option of a display module: its name after one or two dashes.
bool OptionName(const std::string& argument, std::string& name) {
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    // Both -root and --root give root; a bare -- leaves an empty name and is no option.
    name = argument.substr(argument[1] == '-' ? 2 : 1);
    return !name.empty();
}

// Whether an argument is meant as an option (and is an error when unknown),
// rather than as a Windows switch: two dashes, or one dash before a word.
// "-s", "-p:1234" and "-/s" stay switches.
bool LooksLikeOption(const std::string& argument) {
    if (argument.rfind("--", 0) == 0)
        return argument.size() > 2;
    if (argument.size() < 3 || argument[0] != '-')
        return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The colon check keeps -p:1234 a switch, while -root has a letter followed by another letter
    // and counts as an option.
    return letter(argument[1]) && argument[2] != ':';
}

// Takes the option as the user typed it, so that the message repeats the same dashes. As 0 is
// below the minimum, a PageSeconds of 0 can only mean that the option was not given.
int ReadPageSeconds(const std::string& option, const std::string& text) {
    std::int32_t seconds = 0;
    if (!ReadInt32(text, seconds) || seconds < MinPageSeconds || seconds > MaxPageSeconds)
        throw EConvertError(option + " takes a whole number of seconds from " +
                            std::to_string(MinPageSeconds) + " to " +
                            std::to_string(MaxPageSeconds) + ", not '" + text + "'");
    return seconds;
}

} // namespace

// Works in three stages: options are taken out of the arguments, then the window to draw into is
// settled, and only if there is none do the remaining arguments count as Windows switches. It
// reads the environment and the root window through its parameters alone, so the entry point can
// call it before a display is opened.
TSaverCommand ReadSaverCommandLine(const std::vector<std::string>& arguments,
                                   const char* environment,
                                   const std::function<TWindowId()>& root) {
    TSaverCommand command;
    bool hasEnvironment = environment && *environment;
    bool wantsRoot = false;
    std::optional<TWindowId> windowId;

    // The options of a display module come first, wherever they stand; what
    // is left is the Windows command line.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        std::string name;
        // -h needs its own test because LooksLikeOption takes a dash with a single letter for a
        // Windows switch.
        if (a != "-h" && (!OptionName(a, name) || !LooksLikeOption(a))) {
            rest.push_back(a);
            continue;
        }
        // Moves i on to the value, so the loop does not read it again as an argument of its own.
        // The reference a still names the option, which the error messages rely on.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw EConvertError(a + " needs a value");
            return arguments[++i];
        };
        // Help returns at once, so mistakes after it go unreported; --version only sets a flag,
        // and an unknown option after it still raises.
        if (a == "-h" || name == "help") {
            command.Help = true;
            return command;
        }
        if (name == "version")
            command.Version = true;
        else if (name == "root")
            wantsRoot = true;
        else if (name == "window-id")
            windowId = ParseWindowId(value());
        else if (name == "window")
            command.OwnWindow = true;
        else if (name == "page-seconds")
            command.PageSeconds = ReadPageSeconds(a, value());
        else if (name == "wide")
            command.Wide = true;
        else if (name == "install" || name == "noinstall")
            ; // colour map choices of other display modules: nothing to do here
        else
            throw EConvertError("unknown option " + a + " (diradev --help lists them)");
    }
    if (command.Version)
        return command;

    // The window to draw into: the one named, the daemon's or the root
    // window for -root, a window of our own, the daemon's without options.
    if (windowId) {
        command.Host = *windowId;
    } else if (wantsRoot) {
        // A window from the environment is not the real root window, so Root stays false for it.
        // Without one the callback is asked, and a missing callback counts as 0, which raises
        // below.
        command.Host = hasEnvironment ? ParseWindowId(environment) : (root ? root() : 0);
        command.Root = !hasEnvironment;
        if (command.Host == 0)
            throw EConvertError("There is no root window to draw into");
    } else if (!command.OwnWindow && hasEnvironment) {
        command.Host = ParseWindowId(environment);
    }
    // A given window wins over --window: with --window --window-id 0x1A, Host is 26 and OwnWindow
    // ends false. SingleInstance and RunSaver's globals then see one kind of run, not two.
    if (command.Host != 0)
        command.OwnWindow = false;
    if (command.Host != 0 || command.OwnWindow) {
        command.Mode = smRun;
        return command;
    }

    // Then the Windows switches.
    if (rest.empty())
        return command;
    // The slash goes before the dash, so /s, -s and /-s all become s. The size checks keep a lone
    // / or - from turning into an empty string.
    std::string first = Lower(rest[0]);
    if (first.size() > 1 && first[0] == '/')
        first.erase(0, 1);
    if (first.size() > 1 && first[0] == '-')
        first.erase(0, 1);
    if (!first.empty()) {
        switch (first[0]) {
        case 'a':
            command.Mode = smSetPassword;
            break;
        case 'c':
            command.Mode = smConfigure;
            break;
        case 'l':
        case 'p':
            command.Mode = smPreview;
            break;
        case 's':
            command.Mode = smRun;
            break;
        default:
            break;
        }
    }
    // For /p:1234, first is p:1234 and the handle is 1234; for /p 1234 it comes from the second
    // remaining argument. With neither, the switch itself is tried, so a lone 1234 is a handle in
    // configure mode, and s gives 0.
    std::string handle;
    if (first.size() > 2 && first[1] == ':')
        handle = first.substr(2);
    else if (rest.size() > 1)
        handle = rest[1];
    else
        handle = first;
    command.Parent = ReadHandle(handle);
    return command;
}

// The limits and the default are put in from the constants that ReadPageSeconds and the settings
// dialogue with the user rely on, so a changed bound shows up here by itself.
std::string SaverUsage() {
    return "Usage: diradev [OPTION]... [SWITCH [WINDOW]]\n"
           "Floats the stat card of a Brontar figure across a black screen.\n"
           "\n"
           "Runs in a window, as screen-saver daemons start their display modules\n"
           "(any number side by side, one per window):\n"
           "  --root               draw into $XSCREENSAVER_WINDOW when it is set, else\n"
           "                       into the root window, behind every other window\n"
           "  --window-id ID       draw into the X window ID (0x... or decimal)\n"
           "  --window             draw into a window of its own; closing it ends the run\n"
           "\n"
           "Options (for every run):\n"
           "  --page-seconds N     seconds between two figures, " +
           std::to_string(MinPageSeconds) + " to " + std::to_string(MaxPageSeconds) + " (default " +
           std::to_string(DefaultPageSeconds) +
           ")\n"
           "  --wide               the wide arrangement of the card\n"
           "  -h, --help           print this text and end\n"
           "  --version            print the version and end\n"
           "Options take one dash or two (-root, --root).\n"
           "\n"
           "Windows screen-saver switches (the first argument; one at a time):\n"
           "  /s                   full screen; a key or moving the pointer ends it\n"
           "  /p WINDOW, /p:WINDOW, /l WINDOW\n"
           "                       preview: four lines of text into the X window\n"
           "                       WINDOW (decimal)\n"
           "  /c, none, or any other letter\n"
           "                       the settings dialog\n"
           "  /a WINDOW            change the screen-saver password\n"
           "\n"
           "Started under a name ending in .exe it offers to install itself.\n"
           "See diradev(6).\n";
}

// Resets the mode and the window globals first, because the reading may raise and would otherwise
// leave those of an earlier call in place. The entry point has already read the same arguments
// with a fixed root id; this reading asks for the real one.
void ParseSaverCommandLine() {
    SaverMode = smConfigure;
    HostWindow = 0;
    DrawOnRoot = false;
    OwnWindow = false;
    const char* environment = std::getenv("XSCREENSAVER_WINDOW");
    TSaverCommand command = ReadSaverCommandLine(g_arguments, environment, RootWindowId);
    SaverMode = command.Mode;
    ParentWindow = command.Parent;
    HostWindow = command.Host;
    DrawOnRoot = command.Root;
    OwnWindow = command.OwnWindow;
    SetSaverPageSeconds(command.PageSeconds);
    SetSaverWideLayout(command.Wide);
    // Comes last because the password change does not return, and its error box uses ParentWindow
    // as owner.
    if (SaverMode == smSetPassword)
        ChangeSaverPassword();
}

// Every std::exception raised inside becomes the answered text, so the caller needs just one check
// for an empty string.
std::string CallPasswordLibrary(const std::vector<std::string>& arguments) {
    try {
        std::string system = GetSystemDirectory();
        if (!system.empty() && system.back() != '/')
            system += '/';
        TLibrary library;
        if (!library.Load(system + "MPR.DLL"))
            throw Exception("Could not load library " + system + "MPR.DLL - " +
                            " The password cannot be changed");
        using TPwdChangePassword =
            int (*)(const char*, std::uint32_t, std::uint32_t, std::uint32_t);
        auto change = library.ProcAs<TPwdChangePassword>("PwdChangePasswordA");
        if (!change) {
            library.Free();
            throw Exception("Libarary " + system + "MPR.DLL does not " +
                            "contain PwdChangePasswordA used to set the password!");
        }
        // The list leaves out the program's name, so in /a 1234 the window is at index 1. Without
        // it StrToInt gets an empty string and raises, and the library function is not called.
        std::int32_t window = StrToInt(arguments.size() > 1 ? arguments[1] : std::string());
        change("SCRSAVE", static_cast<std::uint32_t>(window), 0, 0);
        library.Free();
        return {};
    } catch (const std::exception& error) {
        std::string message = error.what();
        // An empty answer means success, so an exception without text needs a message of its own.
        return message.empty() ? std::string("The password cannot be changed") : message;
    }
}

void ChangeSaverPassword() {
    std::string error = CallPasswordLibrary(g_arguments);
    if (!error.empty()) {
        // The application object may not exist yet; the caption then comes from the executable's
        // name, as the entry point sets it.
        TApplication* app = TApplication::Instance();
        std::string caption = app ? app->Title() : DefaultApplicationTitle(GetExecutablePath());
        SaverMessageBox(sbError, error, caption, ParentWindow);
    }
    // The entry point ends the process after module finalisation.
    throw TEndProcess{0};
}

void SetSaverMessageBox(TSaverMessageBox box) {
    g_messageBox = std::move(box);
}

int SaverMessageBox(TSaverBoxKind kind, const std::string& text, const std::string& caption,
                    TWindowId owner) {
    if (g_messageBox)
        return g_messageBox(kind, text, caption, owner);
    return StandardBox(kind, text, caption, owner);
}

// For /opt/diradev.old.scr the name is diradev.old.scr, cut at its first dot to diradev, and the
// title is Diradev. Without a slash, find_last_of answers npos, and adding 1 wraps to 0, which
// keeps the whole text.
std::string DefaultApplicationTitle(const std::string& executablePath) {
    std::string name = executablePath.substr(executablePath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string title = Lower(name);
    if (!title.empty() && title[0] >= 'a' && title[0] <= 'z')
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
    return title;
}

bool InstallSaver(const std::string& title, const std::string& version,
                  const std::string& fileName) {
    std::string self = GetExecutablePath();
    std::string name = self.substr(self.find_last_of('/') + 1);
    std::size_t dot = name.find_last_of('.');
    // Only this return answers false, which sends the entry point on to RunSaver. Cancelling, a
    // failed copy and a declined question all answer true, so the saver does not start afterwards.
    if (dot == std::string::npos || Lower(name.substr(dot)) != ".exe")
        return false;

    TCfgForm* dialog = TComponent::Create<TCfgForm>(nullptr);
    // Frees the dialog on every way out, exceptions included, unless its destruction has already
    // begun.
    struct TFreeDialog {
        TCfgForm* form;
        ~TFreeDialog() {
            if (!form->Destroying())
                form->Free();
        }
    } freeDialog{dialog};

    dialog->btnOk->SetCaption("Install");
    dialog->SetInfo(title, version, fileName);
    dialog->SetCaption("Install " + dialog->Caption());
    if (dialog->ShowModal() != mrOk)
        return true;

    std::string windows;
    std::string target;
    // A failed copy must not be reported as an installation, nor leave the
    // settings pointing at a file that is not there.
    try {
        windows = GetWindowsDirectory();
        target = windows + "/" + fileName;
        std::string bytes = ReadFile(self);
        WriteFileAtomic(target, bytes);
        // The copy needs the execute permission to be started as a saver; mode 0755 lets the owner
        // write and everybody read and run it.
        if (chmod(target.c_str(), 0755) != 0)
            throw EFileError("Cannot make " + target + " executable: " + std::strerror(errno));
    } catch (const std::exception& error) {
        SaverMessageBox(sbError, title + " Screen Saver could not be installed: " + error.what(),
                        Application().Title(), 0);
        return true;
    }

    std::string question = title + " Screen Saver successfully installed!  " +
                           "Would you like to make " + title + " Screen Saver your " +
                           "default screen saver at this time?";
    // Any answer but Yes leaves the copied file in place and the settings untouched.
    if (SaverMessageBox(sbQuestion, question, Application().Title(), 0) != mrYes)
        return true;

    TRegistry registry;
    registry.OpenKey("\\Control Panel\\Desktop", false);
    // The registry value gets the full path, while system.ini gets the file name alone.
    registry.WriteString("SCRNSAVE.EXE", target);
    registry.CloseKey();
    TIniFile ini(windows + "/system.ini");
    ini.WriteString("System", "SCRNSAVE.EXE", fileName);
    return true;
}

// The command line is parsed first because the mode decides which form is created. A conversion
// error raised there passes to the caller before any form exists.
void RunSaver(const std::string& title, const std::string& version, const std::string& fileName) {
    ParseSaverCommandLine();
    // The owner window that keeps the forms off the taskbar is a tool window
    // from its creation (TApplication).
    TApplication& app = Application();
    switch (SaverMode) {
    case smConfigure:
        CfgForm = app.CreateForm<TCfgForm>();
        CfgForm->SetInfo(title, version, fileName);
        break;
    case smPreview:
    case smRun:
        ScrnFrm = app.CreateForm<TScrnFrm>();
        break;
    // ChangeSaverPassword has already thrown by now in this mode; the case just completes the
    // switch.
    case smSetPassword:
        break;
    }
    app.Run();
}

} // namespace diradev
