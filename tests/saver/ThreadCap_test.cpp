// The full-screen run under a limit of threads (RLIMIT_NPROC, `ulimit -u`):
// with room for the threads Qt starts for itself the run shows its card and
// ends on a key or SIGTERM; with less it ends at once with a message. It
// never freezes. The kernel does not hold root to the limit, so as root the
// saver runs under a user id of its own that owns no other process.
#include "SaverOnX.h"
#include "tests/support/UnprivilegedUser.h"

#include <filesystem>
#include <fstream>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

// The threads Qt starts for the run: the X event reader, the accessibility
// bridge's D-Bus connection, the one fill worker.
constexpr int kQtThreads = 3;

bool UserIdIsIdle(uid_t uid) {
    for (auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Uid:", 0) == 0) {
                if (std::stoul(line.substr(4)) == uid)
                    return false;
                break;
            }
    }
    return true;
}

class SaverUnderThreadCap : public SaverOnX {
  protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/prlimit", "/usr/bin/setpriv"})
            if (access(tool, X_OK) != 0)
                GTEST_SKIP() << tool << " is missing";
        SaverOnX::SetUp();
        if (IsSkipped())
            return;
        if (geteuid() != 0)
            return;
        // A user id of no account, unlikely to be in use, and checked.
        m_uid = 1500000000u + static_cast<uid_t>(getpid() % 1000000) * 16;
        while (!UserIdIsIdle(m_uid))
            ++m_uid;
        m_env["HOME"] = m_tmp.Path();
        m_env["XDG_CACHE_HOME"] = m_tmp / "cache";
        m_exe = m_tmp / "diradev";
        fs::copy_file(DIRADEV_SAVER_PATH, m_exe);
        GiveTo({m_uid, m_uid, "user " + std::to_string(m_uid)}, m_tmp.Path());
        fs::permissions(m_exe, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    }

    // Whether the limit can leave the given room: with the tests run by an
    // ordinary user, only none (the user's other processes use the rest).
    bool CanLeaveRoom(int room) const { return geteuid() == 0 || room == 0; }

    // The saver with room for `room` threads beside its own.
    TChild StartCapped(int room) {
        std::vector<std::string> args;
        if (geteuid() == 0) {
            const std::string limit = std::to_string(1 + room);
            const std::string id = std::to_string(m_uid);
            args = {"/usr/bin/prlimit",
                    "--nproc=" + limit + ":" + limit,
                    "/usr/bin/setpriv",
                    "--reuid=" + id,
                    "--regid=" + id,
                    "--clear-groups",
                    m_exe,
                    "/s"};
        } else {
            args = {"/usr/bin/prlimit", "--nproc=1:1", DIRADEV_SAVER_PATH, "/s"};
        }
        return TChild(args, m_env, {"XSCREENSAVER_WINDOW", "WAYLAND_DISPLAY"}, Log());
    }

    uid_t m_uid = 0;
    std::string m_exe;
};

TEST_F(SaverUnderThreadCap, TooFewThreadsEndTheRunWithAMessage) {
    for (int room = 0; room < kQtThreads; ++room) {
        if (!CanLeaveRoom(room))
            continue;
        fs::remove(Log());
        TChild saver = StartCapped(room);
        EXPECT_EQ(saver.Wait(15000), std::optional<int>(1)) << "room for " << room;
        EXPECT_NE(ReadText(Log()).find("Cannot start a thread that Qt needs"), std::string::npos)
            << "room for " << room << ": " << ReadText(Log());
        EXPECT_TRUE(FindWindows(Dpy(), Root(), std::regex(kSaverTitle)).empty());
    }
}

TEST_F(SaverUnderThreadCap, WithRoomForQtsThreadsKeysAndSigtermEndTheRun) {
    if (!CanLeaveRoom(kQtThreads))
        GTEST_SKIP() << "a limit that leaves room needs a user of its own (run as root)";
    for (bool byKey : {true, false}) {
        // Short pages: every page paints the whole card anew.
        m_env["DIRADEV_PAGE_INTERVAL_MS"] = "300";
        TChild saver = StartCapped(kQtThreads);
        auto [window, card] = WaitForRun();
        ASSERT_NE(card, 0u);
        std::string first = WindowName(Dpy(), card);
        EXPECT_TRUE(WaitFor([&] { return WindowName(Dpy(), card) != first; }, 10000))
            << "no second page";
        Sleep(1500);
        ASSERT_TRUE(saver.Running());
        if (byKey)
            PressKey(Dpy(), XK_a);
        else
            saver.Signal(SIGTERM);
        EXPECT_EQ(saver.Wait(5000), std::optional<int>(0)) << (byKey ? "key" : "SIGTERM");
        EXPECT_EQ(ReadText(Log()).find("QThread"), std::string::npos) << ReadText(Log());
    }
}

} // namespace
} // namespace diradev
