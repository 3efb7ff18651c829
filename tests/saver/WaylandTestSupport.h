// A Wayland compositor of the test's own: sway on its headless backend with
// two outputs, HEADLESS-1 (1024x768, the primary one) and HEADLESS-2 (800x600
// to its right), or nested in another one. Pictures of an output come from grim, keys from wtype
// and pointer moves from sway's own seat commands. sway refuses to run as root: there it runs as
// the tests' unprivileged user, and the clients, root, reach its socket by its full path.
#pragma once

#include "XTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"
#include "tests/support/UnprivilegedUser.h"
#include "tests/support/WaitFor.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if DIRADEV_WAYLAND_CLIENT
#include <wayland-client.h>
#endif

namespace diradev::test {

#if DIRADEV_WAYLAND_CLIENT
// A seat has a pointer only while a pointer device exists, and the headless
// backend has none: without one no client hears of the pointer and sway's
// cursor commands move nothing. The wlroots virtual-pointer protocol makes
// one. Its two requests used here are declared by hand, as the protocol
// gives them, since no Debian package carries its description.
class TVirtualPointer {
  public:
    explicit TVirtualPointer(const std::string& socket) {
        m_display = wl_display_connect(socket.c_str());
        if (!m_display)
            throw std::runtime_error("cannot connect to " + socket);
        m_registry = wl_display_get_registry(m_display);
        static const wl_registry_listener listener = {&Global, &GlobalRemove};
        wl_registry_add_listener(m_registry, &listener, this);
        wl_display_roundtrip(m_display);
        if (!m_manager)
            throw std::runtime_error("the compositor offers no virtual pointers");
        m_pointer =
            wl_proxy_marshal_constructor(m_manager, 0, &PointerInterface(), nullptr, nullptr);
        wl_display_roundtrip(m_display);
    }
    ~TVirtualPointer() {
        if (m_pointer)
            wl_proxy_destroy(m_pointer);
        if (m_manager)
            wl_proxy_destroy(m_manager);
        if (m_registry)
            wl_registry_destroy(m_registry);
        if (m_display)
            wl_display_disconnect(m_display);
    }
    TVirtualPointer(const TVirtualPointer&) = delete;
    TVirtualPointer& operator=(const TVirtualPointer&) = delete;

    // Reads what the compositor sent meanwhile, so that its queue for us
    // never fills.
    void Drain() { wl_display_roundtrip(m_display); }

  private:
    static const wl_interface& PointerInterface() {
        // motion, motion_absolute, button, axis, frame, axis_source,
        // axis_stop, axis_discrete, destroy; only the count matters here.
        static const wl_interface* none[4] = {};
        static const wl_message requests[] = {
            {"motion", "uff", none},   {"motion_absolute", "uuuuu", none},
            {"button", "uuu", none},   {"axis", "uuf", none},
            {"frame", "", none},       {"axis_source", "u", none},
            {"axis_stop", "uu", none}, {"axis_discrete", "uufi", none},
            {"destroy", "", none}};
        static const wl_interface pointer = {"zwlr_virtual_pointer_v1", 1, 9, requests, 0, nullptr};
        return pointer;
    }
    static const wl_interface& ManagerInterface() {
        static const wl_interface* create[] = {&wl_seat_interface, &PointerInterface()};
        static const wl_interface* none[1] = {};
        static const wl_message requests[] = {{"create_virtual_pointer", "?on", create},
                                              {"destroy", "", none}};
        static const wl_interface manager = {
            "zwlr_virtual_pointer_manager_v1", 1, 2, requests, 0, nullptr};
        return manager;
    }
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* self = static_cast<TVirtualPointer*>(data);
        if (std::strcmp(interface, "zwlr_virtual_pointer_manager_v1") == 0 && !self->m_manager)
            self->m_manager =
                static_cast<wl_proxy*>(wl_registry_bind(registry, name, &ManagerInterface(), 1));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_proxy* m_manager = nullptr;
    wl_proxy* m_pointer = nullptr;
};
#endif

// What of the test runner's session must not reach a compositor of the
// test's own nor the programs it starts, the runner's Qt platform
// (QT_QPA_PLATFORM) included.
inline std::vector<std::string> RunnerSession() {
    return {"DISPLAY",
            "WAYLAND_DISPLAY",
            "SWAYSOCK",
            "I3SOCK",
            "DBUS_SESSION_BUS_ADDRESS",
            "XDG_SESSION_TYPE",
            "XDG_CURRENT_DESKTOP",
            "QT_QPA_PLATFORM"};
}

class TSway {
  public:
    // Why the compositor cannot run here; empty when it can be tried.
    static std::string Missing() {
#if !DIRADEV_WAYLAND_CLIENT
        return "the tests were built without libwayland-client";
#else
        for (const char* tool :
             {"/usr/bin/sway", "/usr/bin/swaymsg", "/usr/bin/grim", "/usr/bin/wtype"})
            if (access(tool, X_OK) != 0)
                return std::string(tool) + " is not installed";
        if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0)
            return "sway does not run as root, and setpriv is missing";
        return {};
#endif
    }

    // Starts the compositor; throws std::runtime_error with the reason when
    // it does not come up. Inside `host` it runs nested, its outputs WL-1
    // and WL-2 windows of the host that can be closed, which the headless
    // backend's outputs cannot. `session` is added to the environment it
    // hands the programs it starts (its exec command), as a login's would be.
    explicit TSway(TSway* host = nullptr, const std::map<std::string, std::string>& session = {})
        : m_dir("diradev-sway"), m_nested(host != nullptr) {
        std::string why;
        std::optional<TUser> user = UnprivilegedUser(why);
        if (!user)
            throw std::runtime_error(why);
        WriteText(m_dir / "config", "output HEADLESS-1 resolution 1024x768 position 0 0\n"
                                    "output HEADLESS-2 resolution 800x600 position 1024 0\n"
                                    "output HEADLESS-3 resolution 640x480 position 1824 0\n"
                                    "default_border none\n"
                                    "xwayland disable\n");
        GiveTo(*user, m_dir.Path());
        chmod(m_dir.Path().c_str(), 0700);
        std::map<std::string, std::string> env = {{"HOME", m_dir.Path()},
                                                  {"XDG_RUNTIME_DIR", m_dir.Path()},
                                                  {"WLR_BACKENDS", "headless"},
                                                  {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                                  {"WLR_RENDERER", "pixman"}};
        // The compositor's own folders and backend stay as they are.
        env.insert(session.begin(), session.end());
        std::vector<std::string> unset = RunnerSession();
        if (host) {
            env["WLR_BACKENDS"] = "wayland";
            env["WAYLAND_DISPLAY"] = host->Socket();
        }
        // Without -D noscanout a full-screen window goes straight to the
        // output, past the renderer, and grim reads the output's last
        // rendered picture instead of it.
        m_sway = TChild(AsUser(*user, {"/usr/bin/sway", "-D", "noscanout", "-c", m_dir / "config"}),
                        env, unset, m_dir / "sway.log");
        bool up = WaitFor(
            [&] {
                FindSockets();
                return !m_socket.empty() && !m_ipc.empty() && Command("nop");
            },
            20000, 50);
        if (!up)
            throw std::runtime_error("sway did not start:\n" + Log());
        if (!Command("create_output") || !WaitFor([&] { return ActiveOutputs() == 2; }, 10000))
            throw std::runtime_error("sway made no second output:\n" + Log());
#if DIRADEV_WAYLAND_CLIENT
        m_pointer = std::make_unique<TVirtualPointer>(m_socket);
#endif
    }
    ~TSway() {
#if DIRADEV_WAYLAND_CLIENT
        m_pointer.reset();
#endif
        m_sway.Signal(SIGTERM);
        if (!m_sway.Wait(5000))
            m_sway.Signal(SIGKILL);
    }
    TSway(const TSway&) = delete;
    TSway& operator=(const TSway&) = delete;

    // The name of output 1 or 2 (1 is the primary one).
    std::string Output(int number) const {
        return (m_nested ? "WL-" : "HEADLESS-") + std::to_string(number);
    }
    // Its home and runtime folder, the user's: the programs it starts keep
    // their files there.
    const std::string& Folder() const {
        return m_dir.Path();
    }
    // The compositor's socket by its full path: WAYLAND_DISPLAY for clients.
    const std::string& Socket() const {
        return m_socket;
    }
    std::string Log() const {
        return ReadText(m_dir / "sway.log");
    }

    // A sway command ("seat - cursor move 10 0"); true when sway took it.
    bool Command(const std::string& command) {
#if DIRADEV_WAYLAND_CLIENT
        if (m_pointer)
            m_pointer->Drain();
#endif
        std::string answer = Ask({"--", command});
        return m_lastStatus == 0 && !std::regex_search(answer, std::regex("\"success\":\\s*false"));
    }
    // What sway answers a query ("get_tree", "get_outputs").
    std::string Query(const std::string& type) {
        return Ask({"-t", type});
    }

    // How many outputs are on.
    int ActiveOutputs() {
        std::string outputs = Query("get_outputs");
        std::regex active("\"active\":\\s*true");
        return static_cast<int>(std::distance(
            std::sregex_iterator(outputs.begin(), outputs.end(), active), std::sregex_iterator()));
    }

    // The picture of one output, with the pointer drawn when asked.
    TShot Shot(const std::string& output, bool withPointer = false) {
        std::string file = m_dir / "shot.ppm";
        std::filesystem::remove(file);
        std::vector<std::string> argv = {"/usr/bin/grim", "-t", "ppm", "-o", output};
        if (withPointer)
            argv.push_back("-c");
        argv.push_back(file);
        Client(argv);
        return ReadPpm(file);
    }

    // Types the text on the compositor's seat through a virtual keyboard.
    // The seat has a keyboard only while wtype runs, and a client takes its
    // own only when it hears of it: wtype waits before typing so that the
    // clients have theirs, or they miss the key press. A client that came
    // while a keyboard was held (HoldKeyboard) has its own already.
    bool Type(const std::string& text) {
        return Client({"/usr/bin/wtype", "-s", "1000", text}) == 0;
    }

    // A keyboard on the seat for as long as the answer runs (an hour at
    // most), as a real seat always has one: a client started meanwhile
    // takes its own at once, and misses no key typed later. Empty where the
    // seat shows no keyboard.
    TChild HoldKeyboard() {
        TChild holder({"/usr/bin/wtype", "-s", "3600000"},
                      {{"WAYLAND_DISPLAY", m_socket}, {"SWAYSOCK", m_ipc}},
                      {"DISPLAY", "XDG_SESSION_TYPE"}, m_dir / "keyboard.log");
        if (!WaitFor([&] {
                return std::regex_search(Query("get_inputs"),
                                         std::regex("\"type\":\\s*\"keyboard\""));
            }))
            return {};
        return holder;
    }

  private:
    void FindSockets() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path(), ec)) {
            std::string name = entry.path().filename();
            if (!entry.is_socket())
                continue;
            if (std::regex_match(name, std::regex("wayland-[0-9]+")))
                m_socket = entry.path();
            else if (name.rfind("sway-ipc.", 0) == 0)
                m_ipc = entry.path();
        }
    }
    int Client(const std::vector<std::string>& argv) {
        std::string out = m_dir / "client.log";
        std::filesystem::remove(out);
        TChild child(argv, {{"WAYLAND_DISPLAY", m_socket}, {"SWAYSOCK", m_ipc}},
                     {"DISPLAY", "XDG_SESSION_TYPE"}, out);
        m_lastStatus = child.Wait(20000).value_or(-1);
        return m_lastStatus;
    }
    std::string Ask(std::vector<std::string> args) {
        if (m_ipc.empty())
            return {};
        args.insert(args.begin(), {"/usr/bin/swaymsg", "-s", m_ipc});
        Client(args);
        return ReadText(m_dir / "client.log");
    }
    static TShot ReadPpm(const std::string& file) {
        TShot shot;
        std::string data = ReadText(file);
        std::smatch header;
        if (!std::regex_search(data, header, std::regex("^P6\\s+(\\d+)\\s+(\\d+)\\s+255\\s")))
            return shot;
        int w = std::stoi(header[1]);
        int h = std::stoi(header[2]);
        size_t start = static_cast<size_t>(header.length(0));
        if (data.size() < start + static_cast<size_t>(w) * h * 3)
            return shot;
        shot.w = w;
        shot.h = h;
        shot.pixels.resize(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < shot.pixels.size(); ++i) {
            auto c = [&](size_t k) { return static_cast<unsigned char>(data[start + 3 * i + k]); };
            shot.pixels[i] = std::uint32_t(c(0)) << 16 | std::uint32_t(c(1)) << 8 | c(2);
        }
        return shot;
    }

    ScratchFolder m_dir;
    bool m_nested;
    TChild m_sway;
    std::string m_socket, m_ipc;
    int m_lastStatus = 0;
#if DIRADEV_WAYLAND_CLIENT
    std::unique_ptr<TVirtualPointer> m_pointer;
#endif
};

// The smallest rectangle that holds every pixel of the shot that is not
// black: the card's on an output of the saver.
inline TRect NotBlackBox(const TShot& shot) {
    int left = shot.w, top = shot.h, right = -1, bottom = -1;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x)
            if (!IsBlack(shot.At(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

inline bool AllBlack(const TShot& shot) {
    return shot.w > 0 && shot.Count({0, 0, shot.w, shot.h}, IsBlack) == shot.w * shot.h;
}

// The pixels inside a rectangle of the shot, row by row.
inline std::vector<std::uint32_t> Cut(const TShot& shot, const TRect& r) {
    std::vector<std::uint32_t> pixels;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            pixels.push_back(shot.At(x, y));
    return pixels;
}

} // namespace diradev::test
