/*
 * A TXServerCommand says what to run and which files it needs; Xvfb and XorgDummy build the two
 * kinds. TXServer starts the command with a pipe for -displayfd, reads the display number the
 * server chose, and polls until a connection opens. The destructor closes that connection first
 * and then stops the server.
 */
#include "XServer.h"

#include "TextFile.h"
#include "WaitFor.h"

#include <X11/Xlib.h>

#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <stdexcept>
#include <unistd.h>

namespace diradev::test {

namespace fs = std::filesystem;

namespace {

const char* const kXvfb = "/usr/bin/Xvfb";
const char* const kXorg = "/usr/lib/xorg/Xorg";
const char* const kDummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

// The line a server writes to its -displayfd pipe, its display number; empty
// when the server closes the pipe or says nothing for 30 s.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    char c;
    auto end = Clock::now() + std::chrono::seconds(30);
    // Without O_NONBLOCK a silent server would hold the read forever and the deadline would never
    // be checked.
    fcntl(fd, F_SETFL, O_NONBLOCK);
    while (Clock::now() < end) {
        ssize_t n = read(fd, &c, 1);
        if (n == 1) {
            if (c == '\n')
                break;
            number += c;
        } else if (n == 0) {
            break;
        } else {
            Sleep(10);
        }
    }
    return number;
}

} // namespace

std::string TXServerCommand::Missing() const {
    // The program itself must be executable; other files, such as the driver module, need only be
    // readable.
    for (const std::string& file : needs)
        if (access(file.c_str(), !argv.empty() && file == argv[0] ? X_OK : R_OK) != 0)
            return "no " + file + " on this machine";
    return "";
}

TXServerCommand Xvfb(const std::string& screen) {
    return {{kXvfb, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {kXvfb}, ""};
}

TXServerCommand XorgDummy(const fs::path& dir, int width, int height) {
    fs::create_directories(dir / "conf.d");
    // The server reads this file when it starts, so it is written before the command is returned.
    // A width of 1280 and a height of 800 give the line "Virtual 1280 800".
    WriteText(dir / "xorg.conf", R"(Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual )" + std::to_string(width) +
                                     " " + std::to_string(height) + R"(
    EndSubSection
EndSection
)");
    return {{kXorg, "-config", (dir / "xorg.conf").string(), "-configdir",
             (dir / "conf.d").string(), "-logfile", (dir / "xorg.log").string(), "-nolisten", "tcp",
             "-noreset", "-sharevts", "-novtswitch", "-keeptty"},
            {kXorg, kDummyDriver},
            (dir / "xorg.out").string()};
}

TXServer::TXServer(const TXServerCommand& command) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> argv = command.argv;
    // The options go right after the program name. The server writes to this descriptor by number,
    // so it has to be open under the same number in the child.
    argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    try {
        m_server = TChild(argv, {}, {}, command.output);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // With the parent's copy closed, a server that dies early ends the pipe at once instead of
    // costing the full 30 s.
    close(fds[1]);
    std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        std::string why = argv[0] + " did not start";
        if (!command.output.empty())
            why += ": " + ReadText(command.output);
        throw std::runtime_error(why);
    }
    m_name = ":" + number;
    WaitFor([&] { return (m_display = XOpenDisplay(m_name.c_str())) != nullptr; }, 20000);
    if (!m_display)
        throw std::runtime_error("cannot connect to " + m_name);
    // Xlib's default handler would end the whole process on an X error. The handler is
    // process-wide, so it covers other connections too.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

TXServer::~TXServer() {
    // Closed while the server still runs, because Xlib ends the process when it finds a connection
    // broken.
    if (m_display)
        XCloseDisplay(m_display);
    m_server.Signal(SIGTERM);
    // The server gets 5 s to end on SIGTERM before it is killed.
    if (!m_server.Wait(5000))
        m_server.Signal(SIGKILL);
}

Window TXServer::Root() const {
    return DefaultRootWindow(m_display);
}

bool TXServer::Available() {
    return Xvfb().Missing().empty();
}

} // namespace diradev::test
