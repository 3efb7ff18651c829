// The saver as a display module of the real XScreenSaver daemon: the daemon
// blanks the screen with `diradev --root`, a key press unblanks and the
// module is gone a moment later. The daemon refuses to run display modules
// as root, so as root the test runs it as an unprivileged user of its own.
#include "XTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

bool Executable(const char* path) {
    return access(path, X_OK) == 0;
}

class XScreenSaverDaemon : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TXServer::Available() || !Executable("/usr/bin/xscreensaver") ||
            !Executable("/usr/bin/xscreensaver-command"))
            GTEST_SKIP() << "Xvfb or xscreensaver is not installed";
        std::string why;
        std::optional<TUser> user = UnprivilegedUser(why);
        if (!user)
            GTEST_SKIP() << "cannot run the XScreenSaver daemon: " << why;
        m_user = *user;
        if (geteuid() == 0 && !Executable("/usr/bin/setpriv"))
            GTEST_SKIP() << "cannot run the XScreenSaver daemon: setpriv is missing";

        // A home the daemon's user owns, outside our private temporary folder.
        m_folder.emplace("diradev-xss");
        m_home = m_folder->Path();
        fs::create_directories(m_home + "/bin");
        fs::create_directories(m_home + "/run");
        m_exe = m_home + "/bin/diradev";
        fs::copy_file(DIRADEV_SAVER_PATH, m_exe);
        // The entry as the README gives it, with the name the settings
        // program lists.
        const std::string entry = ReadmeProgramsEntry();
        ASSERT_NE(entry.find("diradev --root"), std::string::npos)
            << "no programs entry for diradev alone in the README";
        {
            std::ofstream rc(m_home + "/.xscreensaver");
            rc << "mode:\t\tone\n"
                  "selected:\t0\n"
                  "lock:\t\tFalse\n"
                  "fade:\t\tFalse\n"
                  "unfade:\t\tFalse\n"
                  "splash:\t\tFalse\n"
                  "timeout:\t1:00:00\n"
                  "cycle:\t\t1:00:00\n"
               << entry << "\n";
        }
        ASSERT_NO_THROW(GiveTo(m_user, m_home));
        chmod(m_home.c_str(), 0755);
        chmod((m_home + "/run").c_str(), 0700);
        chmod(m_exe.c_str(), 0755);

        std::string noServer;
        m_x = MakeServer(noServer);
        if (!m_x)
            GTEST_SKIP() << noServer;
        m_env = {{"HOME", m_home},
                 {"DISPLAY", m_x->Name()},
                 {"PATH", m_home + "/bin:/usr/bin:/bin"},
                 {"XDG_RUNTIME_DIR", m_home + "/run"},
                 {"XDG_CONFIG_HOME", m_home + "/config"},
                 {"XDG_DATA_HOME", m_home + "/data"},
                 {"QT_QPA_PLATFORM", "xcb"}};
        if (geteuid() == 0)
            m_env["USER"] = m_env["LOGNAME"] = m_user.name;
    }
    void TearDown() override {
        if (m_daemon.Running()) {
            m_daemon.Signal(SIGTERM);
            if (!m_daemon.Wait(10000))
                m_daemon.Signal(SIGKILL);
        }
        for (pid_t p : LiveProcessesOf(m_exe))
            kill(p, SIGKILL);
        if (HasFailure())
            std::cerr << "daemon output:\n" << ReadText(m_home + "/daemon.log");
        m_x.reset();
        m_folder.reset();
    }

    // The X server the daemon runs on: one screen of Xvfb.
    virtual std::unique_ptr<TXServer> MakeServer(std::string&) {
        return std::make_unique<TXServer>();
    }

    // Runs a program as the daemon's user.
    TChild AsUser(const std::vector<std::string>& args, const std::string& log = "") {
        return TChild(test::AsUser(m_user, args), m_env,
                      {"XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "XSCREENSAVER_WINDOW",
                       "WAYLAND_DISPLAY", "SESSION_MANAGER"},
                      log);
    }
    void StartDaemon() {
        m_daemon =
            AsUser({"/usr/bin/xscreensaver", "-no-splash", "-verbose"}, m_home + "/daemon.log");
        ASSERT_TRUE(WaitFor([&] { return Command("-version") == 0; }, 30000, 250))
            << "the daemon did not come up";
    }
    int Command(const std::string& what) {
        TChild c = AsUser({"/usr/bin/xscreensaver-command", what}, m_home + "/command.log");
        return c.Wait(20000).value_or(-1);
    }

    std::unique_ptr<TXServer> m_x;
    TChild m_daemon;
    std::optional<ScratchFolder> m_folder;
    std::string m_home, m_exe;
    TUser m_user;
    std::map<std::string, std::string> m_env;
};

TEST_F(XScreenSaverDaemon, BlanksWithTheCardAndEndsOnAKeyPress) {
    ASSERT_NO_FATAL_FAILURE(StartDaemon());
    ASSERT_EQ(Command("-activate"), 0);

    ASSERT_TRUE(WaitFor([&] { return !LiveProcessesOf(m_exe).empty(); }, 30000))
        << "the daemon did not start diradev";
    EXPECT_TRUE(WaitFor(
        [&] {
            TShot shot = Screenshot(m_x->Dpy(), m_x->Root());
            int light = shot.Count({0, 0, shot.w, shot.h}, IsLight);
            int black = shot.Count({0, 0, shot.w, shot.h}, IsBlack);
            return light > 508 * 357 / 2 && black > shot.w * shot.h / 2;
        },
        30000))
        << "no card on the blanked screen";
    Sleep(500);
    ASSERT_FALSE(LiveProcessesOf(m_exe).empty()) << "diradev ended by itself";

    // The daemon ignores input for a moment after it blanks; press until it
    // takes one, then diradev must be gone a second later.
    bool ended = false;
    for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
        PressKey(m_x->Dpy(), XK_Shift_L);
        ended = WaitFor([&] { return LiveProcessesOf(m_exe).empty(); }, 1500);
    }
    EXPECT_TRUE(ended) << "diradev still runs after the unblank";
}

// The daemon starts one display module per monitor, at the same moment:
// each draws into its own monitor's window, and neither ends (the daemon
// would paint its error over a module that exits).
class XScreenSaverDaemonOnTwoMonitors : public XScreenSaverDaemon {
  protected:
    std::unique_ptr<TXServer> MakeServer(std::string& why) override {
        return TwoMonitorServer(m_home + "/xorg", why);
    }
};

TEST_F(XScreenSaverDaemonOnTwoMonitors, EachMonitorShowsACardOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(StartDaemon());
    ASSERT_EQ(Command("-activate"), 0);
    ASSERT_TRUE(WaitFor([&] { return LiveProcessesOf(m_exe).size() == 2; }, 30000))
        << "the daemon did not start diradev on both monitors";
    const TRect monitors[] = {{0, 0, 1024, 768}, {1024, 0, 1024, 768}};
    EXPECT_TRUE(WaitFor(
        [&] {
            TShot shot = Screenshot(m_x->Dpy(), m_x->Root());
            for (const TRect& m : monitors)
                if (shot.Count(m, IsLight) < 200 * 200 || shot.Count(m, IsBlack) < m.w * m.h / 3)
                    return false;
            return true;
        },
        30000))
        << "not every monitor shows a card on black";
    // A while later both still run, and the daemon saw no module end.
    Sleep(3000);
    EXPECT_EQ(LiveProcessesOf(m_exe).size(), 2u);
    std::istringstream log(ReadText(m_home + "/daemon.log"));
    int forked = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.find("diradev") == std::string::npos)
            continue;
        forked += line.find("forked") != std::string::npos;
        for (const char* bad : {"crashed", "exited", "died", "killed"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
    EXPECT_EQ(forked, 2) << "one module per monitor";
    TShot shot = Screenshot(m_x->Dpy(), m_x->Root());
    for (const TRect& m : monitors)
        EXPECT_GT(shot.Count(m, IsLight), 200 * 200) << "monitor at " << m.x;
}

} // namespace
} // namespace diradev
