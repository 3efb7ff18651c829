// The saver under MATE's own screen saver daemon, installed as the package
// installs it: the daemon finds the entry among its themes, runs
// `diradev --root` in a window of its own on every monitor and ends it with
// SIGTERM when the screen comes back. The daemon runs display modules only
// from fixed folders under /usr, so the installed tree is laid over /usr in a
// mount namespace of the daemon's own, which needs root; the daemon itself
// runs as an ordinary user, on a private session bus, with its settings in a
// keyfile of the test's own.
#include "XTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

const char* const kDaemon = "/usr/bin/mate-screensaver";
const char* const kCommand = "/usr/bin/mate-screensaver-command";
const char* const kPreferences = "/usr/bin/mate-screensaver-preferences";
const char* const kBus = "/usr/bin/dbus-daemon";
const char* const kSetpriv = "/usr/bin/setpriv";
// Where the program is, for the daemon, once the tree is laid over /usr.
const char* const kInstalled = "/usr/bin/diradev";

// Run as root in the new mount namespace with the tree's root, the user's ids
// and the command: lays the tree over /usr, gives the user the runtime folder
// a login session would have, and runs the command.
const char* const kStandIn =
    "mount -t overlay overlay -o \"lowerdir=$0/usr:/usr\" /usr || exit 1; "
    "if [ -d /run/user ]; then mount -t tmpfs -o mode=0755 tmpfs /run/user || exit 1; "
    "else mount -t tmpfs -o mode=0755 tmpfs /run && mkdir /run/user || exit 1; fi; "
    "mkdir -m 0700 \"/run/user/$1\" && chown \"$1:$2\" \"/run/user/$1\" || exit 1; "
    "shift 2; exec \"$@\"";

// The daemon's settings: our theme alone, no lock, no blanking on its own.
const char* const kSettings = "[org/mate/screensaver]\n"
                              "mode='single'\n"
                              "themes=['screensavers-diradev']\n"
                              "lock-enabled=false\n"
                              "idle-activation-enabled=false\n";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A variable of a running process's environment; empty when it has none.
std::string EnvironmentOf(pid_t pid, const std::string& name) {
    const std::string all = ReadText("/proc/" + std::to_string(pid) + "/environ");
    std::istringstream in(all);
    for (std::string entry; std::getline(in, entry, '\0');)
        if (entry.rfind(name + "=", 0) == 0)
            return entry.substr(name.size() + 1);
    return {};
}

pid_t ParentOf(pid_t pid) {
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    pid_t parent = -1;
    fields >> state >> parent;
    return parent;
}

class MateScreenSaver : public ::testing::Test {
  protected:
    // The tree, installed once for the tests of the program.
    static void SetUpTestSuite() {
        s_skip.clear();
        s_fail.clear();
        if (geteuid() != 0) {
            s_skip = "MATE's screen saver runs display modules only from its folders under "
                     "/usr; laying the installed tree over /usr needs root";
            return;
        }
        for (const char* tool : {kDaemon, kCommand, kPreferences, kBus, kUnshare, kSetpriv})
            if (access(tool, X_OK) != 0) {
                s_skip = std::string("no ") + tool +
                         " (Debian packages mate-screensaver, dbus-daemon, util-linux)";
                return;
            }
        if (!TXServer::Available()) {
            s_skip = "no Xvfb";
            return;
        }
        std::string why;
        std::optional<TUser> user = UnprivilegedUser(why);
        if (!user) {
            s_skip = "cannot run the daemon as an ordinary user: " + why;
            return;
        }
        s_user = *user;
        s_folder = std::make_unique<ScratchFolder>("diradev-mate");
        chmod(s_folder->Path().c_str(), 0755);
        s_root = *s_folder / "root";
        const std::string log = *s_folder / "install.log";
        // Under /usr as the package has it. The install's list of files goes
        // to the component's own file, apart from the build's whole list.
        TChild install({DIRADEV_CMAKE, "--install", DIRADEV_BINARY_DIR, "--prefix", "/usr",
                        "--component", "Unspecified"},
                       {{"DESTDIR", s_root}}, {}, log);
        if (install.Wait(120000) != std::optional<int>(0)) {
            s_fail = "cmake --install failed:\n" + ReadText(log);
            return;
        }
        // Whether this machine lets a mount namespace lay the tree over /usr
        // (a container may not).
        TChild probe(InPrivateMounts(kStandIn, {s_root, std::to_string(s_user.uid),
                                                std::to_string(s_user.gid), "/bin/true"}),
                     {}, {}, log);
        if (probe.Wait(30000) != std::optional<int>(0))
            s_skip =
                "cannot lay the installed tree over /usr in a mount namespace:\n" + ReadText(log);
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override {
        if (!s_fail.empty())
            FAIL() << s_fail;
        if (!s_skip.empty())
            GTEST_SKIP() << s_skip;
        m_home.emplace("diradev-mate-home");
        const std::string home = m_home->Path();
        fs::create_directories(home + "/config/glib-2.0/settings");
        std::ofstream(home + "/config/glib-2.0/settings/keyfile") << Settings();
        // A session bus of the test's own that starts no services: a command
        // sent before the daemon is up fails instead of starting another one.
        m_bus = home + "/bus";
        std::ofstream(home + "/bus.conf")
            << "<busconfig>\n<type>session</type>\n<listen>unix:path=" << m_bus
            << "</listen>\n<auth>EXTERNAL</auth>\n<policy context=\"default\">\n"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "<allow eavesdrop=\"true\"/>\n<allow own=\"*\"/>\n</policy>\n</busconfig>\n";
        ASSERT_NO_THROW(GiveTo(s_user, home));
        chmod(home.c_str(), 0755);

        std::string noServer;
        m_x = MakeServer(noServer);
        if (!m_x)
            GTEST_SKIP() << noServer;
        // As a MATE session has it; the daemon passes its modules only a few.
        m_env = {{"HOME", home},
                 {"USER", s_user.name},
                 {"LOGNAME", s_user.name},
                 {"DISPLAY", m_x->Name()},
                 {"PATH", "/usr/bin:/bin"},
                 {"LANG", "C.UTF-8"},
                 {"XDG_RUNTIME_DIR", "/run/user/" + std::to_string(s_user.uid)},
                 {"XDG_CONFIG_HOME", home + "/config"},
                 {"XDG_DATA_HOME", home + "/data"},
                 {"XDG_CURRENT_DESKTOP", "MATE"},
                 {"GSETTINGS_BACKEND", "keyfile"},
                 {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_bus}};
        m_busDaemon = TChild(AsUser(s_user, {kBus, "--config-file=" + home + "/bus.conf",
                                             "--nofork", "--nopidfile"}),
                             m_env, kUnset, home + "/bus.log");
        ASSERT_TRUE(WaitFor([&] { return fs::exists(m_bus); }, 30000))
            << "the session bus did not come up:\n"
            << ReadText(home + "/bus.log");
    }
    void TearDown() override {
        if (m_daemon.Running()) {
            m_daemon.Signal(SIGTERM);
            if (!m_daemon.Wait(10000))
                m_daemon.Signal(SIGKILL);
        }
        for (pid_t p : LiveProcessesOf(kInstalled))
            if (m_seen.count(p))
                kill(p, SIGKILL);
        if (m_busDaemon.Running()) {
            m_busDaemon.Signal(SIGTERM);
            m_busDaemon.Wait(10000);
        }
        if (HasFailure() && m_home)
            std::cerr << "daemon output:\n" << ReadText(DaemonLog());
        m_x.reset();
        m_home.reset();
    }

    // The daemon's settings file.
    virtual std::string Settings() const { return kSettings; }

    // The X server the daemon runs on: one screen of Xvfb.
    virtual std::unique_ptr<TXServer> MakeServer(std::string&) {
        return std::make_unique<TXServer>();
    }

    std::string DaemonLog() const { return *m_home / "daemon.log"; }

    // Starts the program as the user where the installed tree lies over /usr.
    TChild StartOverInstalled(const std::vector<std::string>& program, const std::string& log) {
        std::vector<std::string> args = {s_root, std::to_string(s_user.uid),
                                         std::to_string(s_user.gid)};
        for (const std::string& a : AsUser(s_user, program))
            args.push_back(a);
        return TChild(InPrivateMounts(kStandIn, args), m_env, kUnset, log);
    }

    void StartDaemon() {
        m_daemon = StartOverInstalled({kDaemon, "--no-daemon", "--debug"}, DaemonLog());
        ASSERT_TRUE(WaitFor([&] { return Command("--query") == 0; }, 30000, 250))
            << "the daemon did not come up";
    }

    // Runs mate-screensaver-command with the option; its exit status.
    int Command(const std::string& what) {
        const std::string log = *m_home / "command.log";
        fs::remove(log);
        TChild c(AsUser(s_user, {kCommand, what}), m_env, kUnset, log);
        return c.Wait(30000).value_or(-1);
    }
    std::string CommandOutput() const { return ReadText(*m_home / "command.log"); }

    // The display modules the daemon (or another program of MATE's) runs now.
    std::vector<pid_t> Modules() { return ModulesOf(m_daemon.Pid()); }
    std::vector<pid_t> ModulesOf(pid_t parent) {
        std::vector<pid_t> found;
        for (pid_t p : LiveProcessesOf(kInstalled))
            if (ParentOf(p) == parent) {
                found.push_back(p);
                m_seen.insert(p);
            }
        return found;
    }

    // The window the daemon handed the module.
    Window HostOf(pid_t module) {
        const std::string id = EnvironmentOf(module, "XSCREENSAVER_WINDOW");
        return id.empty() ? 0 : std::stoul(id, nullptr, 0);
    }

    // What the modules wrote on standard error, which the daemon logs line by
    // line, and whether the daemon saw one end.
    std::vector<std::string> ModuleOutput() const {
        std::vector<std::string> said;
        // The lock dialog's output comes through a watch of its own.
        const std::string watch = "[command_watch] gs-job.c", mark = "command output: ";
        for (const std::string& line : Lines(ReadText(DaemonLog()))) {
            auto at = line.find(mark);
            if (line.find(watch) != std::string::npos && at != std::string::npos &&
                line.find_first_not_of(" \t\r", at + mark.size()) != std::string::npos)
                said.push_back(line);
        }
        return said;
    }
    bool DaemonSaw(const std::string& text) const {
        return ReadText(DaemonLog()).find(text) != std::string::npos;
    }

    // Activates, and waits for one module per monitor drawing a card on
    // black into its window.
    std::vector<pid_t> Blank(const std::vector<TRect>& monitors) {
        EXPECT_EQ(Command("--activate"), 0) << CommandOutput();
        std::vector<pid_t> modules;
        EXPECT_TRUE(WaitFor(
            [&] {
                // Just after the exec its environment may not be readable yet.
                modules = Modules();
                return modules.size() == monitors.size() &&
                       std::all_of(modules.begin(), modules.end(),
                                   [&](pid_t m) { return HostOf(m) != 0; });
            },
            30000))
            << "the daemon runs " << modules.size() << " diradev for " << monitors.size()
            << " monitors, each with the window in XSCREENSAVER_WINDOW";
        if (modules.size() != monitors.size())
            return {};
        std::set<Window> hosts;
        for (pid_t m : modules) {
            Window host = HostOf(m);
            EXPECT_NE(host, 0u) << "no XSCREENSAVER_WINDOW for " << m;
            if (host == 0)
                continue;
            hosts.insert(host);
            EXPECT_TRUE(WaitForWindow(m_x->Dpy(), host, kCardName))
                << "no card inside the daemon's window";
        }
        EXPECT_EQ(hosts.size(), monitors.size()) << "a window of its own for each";
        EXPECT_TRUE(WaitFor(
            [&] {
                TShot shot = Screenshot(m_x->Dpy(), m_x->Root());
                for (const TRect& m : monitors)
                    if (shot.Count(m, IsLight) < 508 * 357 / 2 ||
                        shot.Count(m, IsBlack) < m.w * m.h / 3)
                        return false;
                return true;
            },
            30000))
            << "not every monitor shows a card on black";
        return modules;
    }

    // Every module gone within the time, and the screen back.
    void ExpectEnded(int timeoutMs) {
        EXPECT_TRUE(WaitFor([&] { return Modules().empty(); }, timeoutMs))
            << "diradev still runs after the screen came back";
        EXPECT_EQ(Command("--query"), 0);
        EXPECT_NE(CommandOutput().find("is inactive"), std::string::npos) << CommandOutput();
    }

    // Whatever of ours could steer the daemon or the saver past the session.
    inline static const std::vector<std::string> kUnset = {
        "XAUTHORITY",      "XSCREENSAVER_WINDOW", "WAYLAND_DISPLAY", "SESSION_MANAGER",
        "QT_QPA_PLATFORM", "XDG_DATA_DIRS",       "XDG_CONFIG_DIRS", "XDG_SESSION_TYPE"};

    static inline std::string s_skip, s_fail, s_root;
    static inline TUser s_user;
    static inline std::unique_ptr<ScratchFolder> s_folder;

    std::unique_ptr<TXServer> m_x;
    std::optional<ScratchFolder> m_home;
    std::string m_bus;
    TChild m_busDaemon, m_daemon;
    std::map<std::string, std::string> m_env;
    std::set<pid_t> m_seen;
};

TEST_F(MateScreenSaver, BlanksWithTheCardUntilDeactivatedAndSaysNothing) {
    ASSERT_NO_FATAL_FAILURE(StartDaemon());
    std::vector<pid_t> modules = Blank({{0, 0, 1024, 768}});
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_TRUE(DaemonSaw("Setting command for job: 'diradev --root'"));
    // A while later it still runs: the daemon leaves the screen black when
    // its module ends.
    Sleep(2000);
    EXPECT_EQ(Modules(), modules);
    EXPECT_FALSE(DaemonSaw("Job died"));

    // The daemon sends SIGTERM and waits for the module before it answers.
    ASSERT_EQ(Command("--deactivate"), 0) << CommandOutput();
    ExpectEnded(5000);
    EXPECT_TRUE(DaemonSaw("Job died"));
    for (const std::string& line : ModuleOutput())
        ADD_FAILURE() << "diradev said: " << line;
}

TEST_F(MateScreenSaver, AKeyPressEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartDaemon());
    ASSERT_EQ(Blank({{0, 0, 1024, 768}}).size(), 1u);
    // Until the daemon takes a press: it grabs the keyboard once its window
    // is up.
    bool ended = false;
    for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
        PressKey(m_x->Dpy(), XK_Shift_L);
        ended = WaitFor([&] { return Modules().empty(); }, 1500);
    }
    EXPECT_TRUE(ended) << "diradev still runs after the key press";
    ExpectEnded(5000);
}

// The preferences program lists the themes and previews the chosen one in a
// small window of its own (480x300, less than the card); closing it ends the
// preview.
TEST_F(MateScreenSaver, ThePreferencesPreviewShowsTheWholeCardUntilClosed) {
    TChild preferences = StartOverInstalled({kPreferences}, *m_home / "preferences.log");
    std::vector<pid_t> modules;
    ASSERT_TRUE(WaitFor(
        [&] {
            modules = ModulesOf(preferences.Pid());
            return modules.size() == 1 && HostOf(modules[0]) != 0;
        },
        30000))
        << "the preferences program did not preview diradev:\n"
        << ReadText(*m_home / "preferences.log");
    const Window host = HostOf(modules[0]);
    ASSERT_NE(host, 0u);
    std::optional<Window> card = WaitForWindow(m_x->Dpy(), host, kCardName);
    ASSERT_TRUE(card) << "no card in the preview";
    const TRect h = WindowRect(m_x->Dpy(), host);
    EXPECT_LT(h.w, 508) << "the preview is not smaller than the card";
    for (int i = 0; i < 8; ++i) {
        TRect c = WindowRect(m_x->Dpy(), *card);
        EXPECT_GE(c.x, h.x) << "sample " << i;
        EXPECT_GE(c.y, h.y) << "sample " << i;
        EXPECT_LE(c.x + c.w, h.x + h.w) << "sample " << i;
        EXPECT_LE(c.y + c.h, h.y + h.h) << "sample " << i;
        Sleep(250);
    }
    EXPECT_TRUE(WaitFor(
        [&] {
            TShot shot = Screenshot(m_x->Dpy(), m_x->Root());
            return shot.Count(h, IsLight) > h.w * h.h / 8;
        },
        30000))
        << "no card drawn in the preview";

    // Escape closes the dialog, which ends its preview before it goes.
    std::optional<Window> dialog =
        WaitForWindow(m_x->Dpy(), m_x->Root(), "Screensaver Preferences");
    ASSERT_TRUE(dialog);
    bool closed = false;
    for (int attempt = 0; attempt < 20 && !closed; ++attempt) {
        XSetInputFocus(m_x->Dpy(), *dialog, RevertToParent, CurrentTime);
        PressKey(m_x->Dpy(), XK_Escape);
        closed = preferences.Wait(1500).has_value();
    }
    EXPECT_TRUE(closed) << "the preferences program is still open";
    EXPECT_TRUE(WaitFor(
        [&] {
            std::vector<pid_t> all = LiveProcessesOf(kInstalled);
            return std::find(all.begin(), all.end(), modules[0]) == all.end();
        },
        5000))
        << "the preview's diradev still runs";
}

// MATE locks by default: the first key press brings up the unlock dialog,
// and the daemon stops its modules (SIGSTOP) while the dialog is up and lets
// them go on (SIGCONT) when it goes.
class MateScreenSaverLocked : public MateScreenSaver {
  protected:
    std::string Settings() const override {
        std::string s = kSettings;
        return s.replace(s.find("lock-enabled=false"), 18, "lock-enabled=true");
    }
};

bool Stopped(pid_t pid) {
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

TEST_F(MateScreenSaverLocked, TheCardWaitsBehindTheUnlockDialogAndGoesOnAfterIt) {
    ASSERT_NO_FATAL_FAILURE(StartDaemon());
    std::vector<pid_t> modules = Blank({{0, 0, 1024, 768}});
    ASSERT_EQ(modules.size(), 1u);
    const pid_t module = modules[0];
    bool stopped = false;
    for (int attempt = 0; attempt < 20 && !stopped; ++attempt) {
        PressKey(m_x->Dpy(), XK_Shift_L);
        stopped = WaitFor([&] { return Stopped(module); }, 1500);
    }
    ASSERT_TRUE(stopped) << "no unlock dialog, or diradev runs on behind it";
    Sleep(1000);
    bool going = false;
    for (int attempt = 0; attempt < 20 && !going; ++attempt) {
        PressKey(m_x->Dpy(), XK_Escape);
        going = WaitFor([&] { return !Stopped(module); }, 1500);
    }
    ASSERT_TRUE(going) << "the dialog did not go";

    // The same run goes on: the card drifts again, on black.
    EXPECT_EQ(Modules(), modules);
    std::optional<Window> card = WaitForWindow(m_x->Dpy(), HostOf(module), kCardName);
    ASSERT_TRUE(card);
    const TRect before = WindowRect(m_x->Dpy(), *card);
    EXPECT_TRUE(WaitFor(
        [&] {
            TRect now = WindowRect(m_x->Dpy(), *card);
            return now.x != before.x || now.y != before.y;
        },
        10000))
        << "the card does not move";
    EXPECT_TRUE(WaitFor(
        [&] {
            XGrabServer(m_x->Dpy());
            TShot shot = Screenshot(m_x->Dpy(), m_x->Root());
            std::optional<Window> shown = WaitForWindow(m_x->Dpy(), HostOf(module), kCardName, 0);
            TRect c = shown ? WindowRect(m_x->Dpy(), *shown) : TRect{};
            XUngrabServer(m_x->Dpy());
            XSync(m_x->Dpy(), False);
            auto lit = [](std::uint32_t p) { return p != 0; };
            return shown && shot.Count(c, IsLight) > 508 * 357 / 2 &&
                   shot.Count({0, 0, shot.w, shot.h}, lit) == shot.Count(c, lit);
        },
        10000))
        << "not a card on black after the dialog";
    for (const std::string& line : ModuleOutput())
        ADD_FAILURE() << "diradev said: " << line;
}

// One module per monitor, each in the window over its monitor.
class MateScreenSaverOnTwoMonitors : public MateScreenSaver {
  protected:
    std::unique_ptr<TXServer> MakeServer(std::string& why) override {
        return TwoMonitorServer(*m_home / "xorg", why);
    }
};

TEST_F(MateScreenSaverOnTwoMonitors, EachMonitorShowsACardOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(StartDaemon());
    const std::vector<TRect> monitors = {{0, 0, 1024, 768}, {1024, 0, 1024, 768}};
    std::vector<pid_t> modules = Blank(monitors);
    ASSERT_EQ(modules.size(), 2u);
    std::set<int> lefts;
    for (pid_t m : modules) {
        TRect r = WindowRect(m_x->Dpy(), HostOf(m));
        EXPECT_EQ(r.w, 1024) << "module " << m;
        EXPECT_EQ(r.h, 768) << "module " << m;
        lefts.insert(r.x);
    }
    EXPECT_EQ(lefts, (std::set<int>{0, 1024}));
    Sleep(2000);
    EXPECT_EQ(Modules().size(), 2u);
    EXPECT_FALSE(DaemonSaw("Job died"));
    TShot shot = Screenshot(m_x->Dpy(), m_x->Root());
    for (const TRect& m : monitors)
        EXPECT_GT(shot.Count(m, IsLight), 508 * 357 / 2) << "monitor at " << m.x;

    ASSERT_EQ(Command("--deactivate"), 0) << CommandOutput();
    ExpectEnded(5000);
    for (const std::string& line : ModuleOutput())
        ADD_FAILURE() << "diradev said: " << line;
}

} // namespace
} // namespace diradev
