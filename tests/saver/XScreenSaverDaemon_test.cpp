// The saver as a display module of the real XScreenSaver daemon: the daemon
// blanks the screen with `diradev --root`, a key press unblanks and the
// module is gone a moment later. The daemon refuses to run display modules
// as root, so as root the test runs it as an unprivileged user of its own.
#include "XTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

bool Executable(const char* path) {
    return access(path, X_OK) == 0;
}

// The process ids whose executable is `exe` and that have not exited.
std::vector<pid_t> LiveProcessesOf(const std::string& exe) {
    std::vector<pid_t> found;
    for (auto& entry : fs::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::error_code ec;
        fs::path target = fs::read_symlink(entry.path() / "exe", ec);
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
                  "programs:\tdiradev --root \\n\n";
        }
        ASSERT_NO_THROW(GiveTo(m_user, m_home));
        chmod(m_home.c_str(), 0755);
        chmod((m_home + "/run").c_str(), 0700);
        chmod(m_exe.c_str(), 0755);

        m_x = std::make_unique<TXServer>();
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

    // Runs a program as the daemon's user.
    TChild AsUser(const std::vector<std::string>& args, const std::string& log = "") {
        return TChild(test::AsUser(m_user, args), m_env,
                      {"XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "XSCREENSAVER_WINDOW",
                       "WAYLAND_DISPLAY", "SESSION_MANAGER"},
                      log);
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
    m_daemon = AsUser({"/usr/bin/xscreensaver", "-no-splash", "-verbose"}, m_home + "/daemon.log");
    ASSERT_TRUE(WaitFor([&] { return Command("-version") == 0; }, 30000, 250))
        << "the daemon did not come up";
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

} // namespace
} // namespace diradev
