// What the tests on a real X server need: an Xvfb of their own, the saver
// started as a child process, windows found by name, synthetic input through
// XTest, and pixels read back from the server.
#pragma once

#include "tests/platform/TestSupport.h"

// Before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace diradev::xtest {

using Clock = std::chrono::steady_clock;

// Polls until the condition holds or the time is up; answers the condition.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000,
                    int stepMs = 25) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

inline void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The line an X server writes to its -displayfd pipe, its display number;
// empty when the server closes the pipe or says nothing for 30 s.
inline std::string ReadDisplayNumber(int fd) {
    std::string number;
    char c;
    auto end = Clock::now() + std::chrono::seconds(30);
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

// The saver's folders in a scratch folder of the test, made here, and the
// environment that points the saver at them on the given display.
inline std::map<std::string, std::string> SaverEnvironment(const std::filesystem::path& tmp,
                                                           const std::string& display) {
    namespace fs = std::filesystem;
    for (const char* dir : {"run", "system", "config", "data"})
        fs::create_directories(tmp / dir);
    fs::permissions(tmp / "run", fs::perms::owner_all);
    return {{"DISPLAY", display},
            {"QT_QPA_PLATFORM", "xcb"},
            {"XDG_RUNTIME_DIR", tmp / "run"},
            {"XDG_CONFIG_HOME", tmp / "config"},
            {"XDG_DATA_HOME", tmp / "data"},
            {"DIRADEV_WINDOWS_DIR", tmp / "win"},
            {"DIRADEV_REGISTRY", tmp / "registry.ini"},
            {"DIRADEV_SYSTEM_DIR", tmp / "system"}};
}

// A child process; killed when the object goes, if still running.
class TChild {
  public:
    TChild() = default;
    TChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& set,
           const std::vector<std::string>& unset = {}, const std::string& output = "") {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            auto eq = entry.find('=');
            if (eq != std::string::npos)
                env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (auto& u : unset)
            env.erase(u);
        for (auto& [k, v] : set)
            env[k] = v;
        std::vector<std::string> envStrings;
        for (auto& [k, v] : env)
            envStrings.push_back(k + "=" + v);
        std::vector<char*> envp, args;
        for (auto& s : envStrings)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argvCopy = argv;
        for (auto& a : argvCopy)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!output.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
                                             O_WRONLY | O_CREAT | O_APPEND, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        int rc = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    TChild(TChild&& o) noexcept { *this = std::move(o); }
    TChild& operator=(TChild&& o) noexcept {
        std::swap(m_pid, o.m_pid);
        std::swap(m_status, o.m_status);
        return *this;
    }
    ~TChild() {
        if (Running()) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t Pid() const { return m_pid; }
    bool Running() {
        if (m_pid <= 0 || m_status)
            return false;
        int status = 0;
        pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_status = status;
            return false;
        }
        return r == 0;
    }
    // The exit status, or nothing when it still runs after the time.
    std::optional<int> Wait(int timeoutMs) {
        if (!WaitFor([&] { return !Running(); }, timeoutMs, 10))
            return std::nullopt;
        if (!m_status)
            return -1;
        if (WIFEXITED(*m_status))
            return WEXITSTATUS(*m_status);
        return 128 + WTERMSIG(*m_status);
    }
    void Signal(int signal) {
        if (Running())
            kill(m_pid, signal);
    }

  private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// An Xvfb on a display number it picks itself, with a connection to it.
class TXServer {
  public:
    explicit TXServer(const std::string& screen = "1024x768x24") {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        m_server = TChild({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                           screen, "-nolisten", "tcp", "-noreset"},
                          {});
        close(fds[1]);
        std::string number = ReadDisplayNumber(fds[0]);
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start");
        m_name = ":" + number;
        WaitFor([&] { return (m_display = XOpenDisplay(m_name.c_str())) != nullptr; }, 20000);
        if (!m_display)
            throw std::runtime_error("cannot connect to " + m_name);
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~TXServer() {
        if (m_display)
            XCloseDisplay(m_display);
        m_server.Signal(SIGTERM);
        if (!m_server.Wait(5000))
            m_server.Signal(SIGKILL);
    }
    const std::string& Name() const { return m_name; }
    Display* Dpy() const { return m_display; }
    Window Root() const { return DefaultRootWindow(m_display); }

    static bool Available() { return access("/usr/bin/Xvfb", X_OK) == 0; }

  private:
    TChild m_server;
    std::string m_name;
    Display* m_display = nullptr;
};

inline std::string WindowName(Display* d, Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(d, w, &name) && name) {
        result = name;
        XFree(name);
    }
    return result;
}

inline bool Mapped(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// The window's rectangle in root coordinates.
struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
};
inline TRect WindowRect(Display* d, Window w) {
    XWindowAttributes a;
    TRect r;
    if (!XGetWindowAttributes(d, w, &a))
        return r;
    Window child;
    XTranslateCoordinates(d, w, a.root, 0, 0, &r.x, &r.y, &child);
    r.w = a.width;
    r.h = a.height;
    return r;
}

// Every viewable window below `top` whose name matches.
inline std::vector<Window> FindWindows(Display* d, Window top, const std::regex& name) {
    std::vector<Window> found;
    std::function<void(Window)> walk = [&](Window w) {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return;
        for (unsigned i = 0; i < n; ++i) {
            Window c = children[i];
            if (Mapped(d, c) && std::regex_match(WindowName(d, c), name))
                found.push_back(c);
            walk(c);
        }
        if (children)
            XFree(children);
    };
    walk(top);
    return found;
}

inline std::optional<Window> WaitForWindow(Display* d, Window top, const std::string& pattern,
                                           int timeoutMs = 30000) {
    std::regex re(pattern);
    std::optional<Window> result;
    WaitFor(
        [&] {
            auto all = FindWindows(d, top, re);
            if (all.empty())
                return false;
            result = all.front();
            return true;
        },
        timeoutMs);
    return result;
}

// A plain black window of our own, mapped and waited for.
inline Window CreateWindow(Display* d, int w, int h) {
    Window win =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), 0, BlackPixel(d, 0), BlackPixel(d, 0));
    XMapWindow(d, win);
    XSync(d, False);
    WaitFor([&] { return Mapped(d, win); }, 5000);
    return win;
}

// Pixels of a window as 0xRRGGBB, row by row.
struct TShot {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * w + x)]; }
    int Count(const TRect& r, const std::function<bool(std::uint32_t)>& test) const {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

inline TShot Screenshot(Display* d, Window w) {
    TShot shot;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return shot;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.w = a.width;
    shot.h = a.height;
    shot.pixels.resize(static_cast<size_t>(shot.w * shot.h));
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x)
            shot.pixels[static_cast<size_t>(y * shot.w + x)] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    XDestroyImage(image);
    return shot;
}

inline bool IsBlack(std::uint32_t p) {
    return p == 0;
}
inline bool IsLight(std::uint32_t p) {
    return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
}

inline void MovePointer(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XSync(d, False);
}

inline void PressKey(Display* d, KeySym key) {
    KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XSync(d, False);
}

inline void Click(Display* d, unsigned button = 1) {
    XTestFakeButtonEvent(d, button, True, 0);
    XTestFakeButtonEvent(d, button, False, 0);
    XSync(d, False);
}

// Gives a window the keyboard focus, as a window manager would.
inline void Focus(Display* d, Window w) {
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

// The close box: WM_DELETE_WINDOW, as a window manager sends it.
inline void CloseBox(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
}

inline std::string Hex(unsigned long id) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%lx", id);
    return buffer;
}

} // namespace diradev::xtest
