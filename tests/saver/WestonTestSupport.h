// weston, Wayland's reference compositor, with its desktop shell as users
// have it. On its headless backend it has one 1024x768 output and no seat at
// all: version 10 makes neither a second output nor input devices there. On
// an X server's x11 backend it has two 1024x768 outputs side by side, windows
// of the X server whose pointer and keys (XTest) reach weston's seat.
// Pictures come from weston-screenshooter, which --debug opens to any client.
// weston runs as root, so it runs as the tests do.
#pragma once

// Before Xlib, whose macros (Status) clash with names in Qt.
#include <QImage>

#include "WaylandTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace diradev::test {

class TWeston {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // Why the compositor cannot run here; empty when it can be tried.
    static std::string Missing() {
        for (const char* tool : {"/usr/bin/weston", "/usr/bin/weston-screenshooter"})
            if (access(tool, X_OK) != 0)
                return std::string(tool) + " is not installed";
        return {};
    }
    // The X server the x11 backend needs: room for both outputs.
    static TXServerCommand Screen() { return Xvfb("2048x768x24"); }

    // Starts the compositor, on `x` when given (made by Screen()); throws
    // std::runtime_error with the reason when it does not come up.
    explicit TWeston(const TXServer* x = nullptr) : m_dir("diradev-weston") {
        chmod(m_dir.Path().c_str(), 0700);
        std::map<std::string, std::string> env = {{"HOME", m_dir.Path()},
                                                  {"XDG_RUNTIME_DIR", m_dir.Path()}};
        // Its idle timeout would fade the outputs and lock the screen under
        // a slow test.
        std::vector<std::string> argv = {"/usr/bin/weston", "--no-config",  "--idle-time=0",
                                         "--debug",         "--use-pixman", "--socket=wayland-1"};
        const std::string size = "--width=" + std::to_string(kWidth);
        const std::string height = "--height=" + std::to_string(kHeight);
        if (x) {
            env["DISPLAY"] = x->Name();
            argv.insert(argv.end(), {"--backend=x11-backend.so", "--output-count=2", size, height});
        } else {
            argv.insert(argv.end(), {"--backend=headless-backend.so", size, height});
        }
        std::vector<std::string> unset = RunnerSession();
        if (x)
            unset.erase(std::find(unset.begin(), unset.end(), "DISPLAY"));
        m_socket = m_dir / "wayland-1";
        m_weston = TChild(argv, env, unset, m_dir / "weston.log");
        // Up once the shell has drawn its desktop and it stands still:
        // clients placed before would land on an output not laid out, and
        // a test comparing with the desktop needs the finished one.
        TShot last;
        bool up = WaitFor(
            [&] {
                TShot shot = Shot(1);
                bool still = shot.w > 0 && !AllBlack(shot) && shot.pixels == last.pixels;
                last = std::move(shot);
                return still;
            },
            20000, 100);
        if (!up)
            throw std::runtime_error("weston did not start:\n" + Log());
        if (x && !PlaceSecondOutput(*x))
            throw std::runtime_error("weston made no second output:\n" + Log());
    }
    ~TWeston() {
        m_weston.Signal(SIGTERM);
        if (!m_weston.Wait(5000))
            m_weston.Signal(SIGKILL);
    }
    TWeston(const TWeston&) = delete;
    TWeston& operator=(const TWeston&) = delete;

    // The compositor's socket by its full path: WAYLAND_DISPLAY for clients.
    const std::string& Socket() const { return m_socket; }
    std::string Log() const { return ReadText(m_dir / "weston.log"); }

    // The picture of output 1 or 2 (1 is the first, at the left), cut from
    // the whole desktop's; empty when there is none.
    TShot Shot(int output) {
        namespace fs = std::filesystem;
        const fs::path folder = m_dir / "shots";
        fs::remove_all(folder);
        fs::create_directories(folder);
        // It writes into its working folder, under a name of its own.
        TChild shooter({"/bin/sh", "-c", "cd \"$0\" && exec /usr/bin/weston-screenshooter", folder},
                       {{"WAYLAND_DISPLAY", m_socket}, {"XDG_RUNTIME_DIR", m_dir.Path()}},
                       RunnerSession(), m_dir / "shooter.log");
        TShot shot;
        if (shooter.Wait(20000) != std::optional<int>(0))
            return shot;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            QImage all(QString::fromStdString(entry.path()));
            const int left = (output - 1) * kWidth;
            if (all.isNull() || all.width() < left + kWidth || all.height() < kHeight)
                return shot;
            shot.w = kWidth;
            shot.h = kHeight;
            shot.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    shot.pixels[static_cast<size_t>(y) * kWidth + x] =
                        all.pixel(left + x, y) & 0xFFFFFFu;
        }
        return shot;
    }

  private:
    // The x11 backend opens both windows at the X screen's corner; the
    // second goes where weston has its output, at the first one's right,
    // so that a pointer at the right half of the screen is over it.
    bool PlaceSecondOutput(const TXServer& x) {
        std::optional<Window> second;
        WaitFor(
            [&] {
                second = TopWindowNamed(x, "Weston Compositor - screen1");
                return second.has_value();
            },
            10000);
        if (!second)
            return false;
        XMoveWindow(x.Dpy(), *second, kWidth, 0);
        XSync(x.Dpy(), False);
        return WaitFor([&] { return WindowRect(x.Dpy(), *second).x == kWidth; }, 10000) &&
               Shot(2).w > 0;
    }
    // weston names its windows in _NET_WM_NAME only, which XFetchName
    // does not read.
    static std::optional<Window> TopWindowNamed(const TXServer& x, const std::string& name) {
        Display* d = x.Dpy();
        const Atom property = XInternAtom(d, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        std::optional<Window> found;
        if (!XQueryTree(d, x.Root(), &root, &parent, &children, &n))
            return found;
        for (unsigned i = 0; i < n && !found; ++i) {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(d, children[i], property, 0, 256, False, utf8, &type, &format,
                                   &count, &after, &value) == Success &&
                value) {
                if (format == 8 && std::string(reinterpret_cast<char*>(value), count) == name)
                    found = children[i];
                XFree(value);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    ScratchFolder m_dir;
    TChild m_weston;
    std::string m_socket;
};

} // namespace diradev::test
