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
#include "saver/ssMain.h"
#include "saver/ssSetup.h"

#include <QMessageBox>
#include <QWindow>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace diradev {

TSaverMode SaverMode = smConfigure;
std::uint32_t ParentWindow = 0;
TWindowId HostWindow = 0;

namespace {

std::vector<std::string> g_arguments;
TSaverMessageBox g_messageBox;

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
    if (first != last && *first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, value);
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

bool IsOption(const std::string& argument, const char* name) {
    return argument == std::string("-") + name || argument == std::string("--") + name;
}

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
        box.winId();
        if (QWindow* own = box.windowHandle()) {
            QWindow* foreign = QWindow::fromWinId(static_cast<WId>(owner));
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

TSaverCommand ReadSaverCommandLine(const std::vector<std::string>& arguments,
                                   const char* environment,
                                   const std::function<TWindowId()>& root) {
    TSaverCommand command;
    bool hasEnvironment = environment && *environment;

    // The display modules' conventions of XScreenSaver come first.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (IsOption(a, "root")) {
            command.Mode = smRun;
            command.Host = hasEnvironment ? ParseWindowId(environment) : (root ? root() : 0);
            if (command.Host == 0)
                throw EConvertError("There is no root window to draw into");
            return command;
        }
        if (IsOption(a, "window-id")) {
            if (i + 1 >= arguments.size())
                throw EConvertError(a + " needs a window id");
            command.Mode = smRun;
            command.Host = ParseWindowId(arguments[i + 1]);
            return command;
        }
    }
    if (hasEnvironment) {
        command.Mode = smRun;
        command.Host = ParseWindowId(environment);
        return command;
    }

    // Then the Windows switches.
    if (arguments.empty())
        return command;
    std::string first = Lower(arguments[0]);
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
    std::string handle;
    if (first.size() > 2 && first[1] == ':')
        handle = first.substr(2);
    else if (arguments.size() > 1)
        handle = arguments[1];
    else
        handle = first;
    command.Parent = ReadHandle(handle);
    return command;
}

void ParseSaverCommandLine() {
    SaverMode = smConfigure;
    HostWindow = 0;
    const char* environment = std::getenv("XSCREENSAVER_WINDOW");
    TSaverCommand command = ReadSaverCommandLine(g_arguments, environment, RootWindowId);
    SaverMode = command.Mode;
    ParentWindow = command.Parent;
    HostWindow = command.Host;
    if (SaverMode == smSetPassword)
        ChangeSaverPassword();
}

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
        std::int32_t window = StrToInt(arguments.size() > 1 ? arguments[1] : std::string());
        change("SCRSAVE", static_cast<std::uint32_t>(window), 0, 0);
        library.Free();
        return {};
    } catch (const std::exception& error) {
        std::string message = error.what();
        return message.empty() ? std::string("The password cannot be changed") : message;
    }
}

void ChangeSaverPassword() {
    std::string error = CallPasswordLibrary(g_arguments);
    if (!error.empty()) {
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
    if (dot == std::string::npos || Lower(name.substr(dot)) != ".exe")
        return false;

    TCfgForm* dialog = TComponent::Create<TCfgForm>(nullptr);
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
    if (SaverMessageBox(sbQuestion, question, Application().Title(), 0) != mrYes)
        return true;

    TRegistry registry;
    registry.OpenKey("\\Control Panel\\Desktop", false);
    registry.WriteString("SCRNSAVE.EXE", target);
    registry.CloseKey();
    TIniFile ini(windows + "/system.ini");
    ini.WriteString("System", "SCRNSAVE.EXE", fileName);
    return true;
}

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
    case smSetPassword:
        break;
    }
    app.Run();
}

} // namespace diradev
