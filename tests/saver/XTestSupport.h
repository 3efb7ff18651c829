// What the saver's tests on a real X server need beside the server fixture:
// the saver's folders and environment, windows found by name, synthetic
// input through XTest, and pixels read back from the server.
#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TextFile.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XServer.h"

// Before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace diradev::test {

// The names the saver's windows carry: the run's window, a card (name and
// number) and the settings dialog.
const char* const kSaverTitle = "Quillmark: Brontar Screen Saver";
const char* const kCardName = ".+ \\([A-Z]+[0-9]+\\)";
const char* const kDialogTitle = "Quillmark: Brontar Screen Saver 3\\.05";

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

// The README's entry for the programs list of ~/.xscreensaver when the saver
// is the only one, as it reads there; empty when it gives none.
inline std::string ReadmeProgramsEntry() {
    std::string readme = ReadText(std::filesystem::path(DIRADEV_SOURCE_DIR) / "README.md");
    std::smatch line;
    if (!std::regex_search(readme, line,
                           std::regex("\n    (programs:[^\n\\\\]*diradev --root \\\\n)\n")))
        return {};
    return line[1];
}

// The command that runs the shell `script`, with `args` as its $0 and on, in
// a mount namespace of its own: what it mounts no other process sees.
inline const char* const kUnshare = "/usr/bin/unshare";
inline std::vector<std::string> InPrivateMounts(const std::string& script,
                                                const std::vector<std::string>& args) {
    std::vector<std::string> argv = {kUnshare,  "--mount", "--propagation", "private", "--",
                                     "/bin/sh", "-c",      script};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// Xorg with the dummy driver and two 1024x768 monitors side by side, DUMMY0
// (primary) at the left and DUMMY1 at its right; Xvfb has one monitor only.
// Null with the reason in `why` where it cannot be had (it needs root).
inline const char* const kXrandr = "/usr/bin/xrandr";
inline bool Xrandr(const std::string& display, std::vector<std::string> args) {
    args.insert(args.begin(), kXrandr);
    TChild child(args, {{"DISPLAY", display}});
    return child.Wait(20000) == std::optional<int>(0);
}
inline std::unique_ptr<TXServer> TwoMonitorServer(const std::filesystem::path& dir,
                                                  std::string& why) {
    if (geteuid() != 0) {
        why = "Xorg with the dummy driver needs root here";
        return nullptr;
    }
    TXServerCommand xorg = XorgDummy(dir, 2048, 768);
    xorg.needs.push_back(kXrandr);
    if (why = xorg.Missing(); !why.empty())
        return nullptr;
    std::unique_ptr<TXServer> x;
    try {
        x = std::make_unique<TXServer>(xorg);
    } catch (const std::runtime_error& e) {
        why = e.what();
        return nullptr;
    }
    if (!Xrandr(x->Name(), {"--addmode", "DUMMY1", "1024x768"}) ||
        !Xrandr(x->Name(), {"--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0"}) ||
        !Xrandr(x->Name(), {"--output", "DUMMY0", "--primary"})) {
        why = "xrandr cannot switch the second output on";
        return nullptr;
    }
    return x;
}

// The process ids whose executable is `exe` and that have not exited.
inline std::vector<pid_t> LiveProcessesOf(const std::string& exe) {
    std::vector<pid_t> found;
    for (auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::error_code ec;
        std::filesystem::path target = std::filesystem::read_symlink(entry.path() / "exe", ec);
        if (ec || target != exe)
            continue;
        const std::string all = ReadText(entry.path() / "stat");
        auto close = all.rfind(')');
        if (close != std::string::npos && close + 2 < all.size() && all[close + 2] == 'Z')
            continue; // exited, not yet reaped
        found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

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

} // namespace diradev::test
