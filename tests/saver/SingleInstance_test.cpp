// The single-instance guard among processes started at once and among users
// who share the temporary folder.
#include "saver/SingleInstance.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StartTogether.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace diradev {
namespace {

namespace fs = std::filesystem;

// What a run's guard found: 'H' it holds the mutex, 'A' another instance
// holds it, 'N' it runs without the guard, 'E' the check raised.
char Finding() {
    try {
        CheckSingleInstance();
    } catch (...) {
        return 'E';
    }
    if (HoldsSingleInstance())
        return 'H';
    return AnotherInstanceRunning() ? 'A' : 'N';
}

// Runs that start together, each reporting what its guard found; the user
// ids, when given, are taken up first (as root).
std::string StartTogether(int runs, const std::function<void()>& prepare = {}) {
    return test::StartTogether(
        runs, [](const test::TAnswer& answer) { answer(Finding()); }, prepare);
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    test::ScratchFolder m_folder{"diradev-guard"};
    const std::string m_dir = m_folder.Path();
    test::ScopedEnv m_env;
};

TEST_F(SingleInstanceTest, OfManyRunsStartedAtOnceExactlyOneRuns) {
    m_env.Set("XDG_RUNTIME_DIR", m_dir);
    for (int round = 0; round < 20; ++round) {
        // A fresh lock file each round: the first takes are the close ones.
        fs::remove_all(m_dir);
        fs::create_directory(m_dir);
        fs::permissions(m_dir, fs::perms::owner_all);
        EXPECT_EQ(StartTogether(16), "AAAAAAAAAAAAAAAH") << "round " << round;
    }
}

TEST_F(SingleInstanceTest, WithoutAPrivateLockTheRunGoesOnWithoutTheGuard) {
    m_env.Set("XDG_RUNTIME_DIR", std::nullopt);
    m_env.Set("TMPDIR", m_dir);
    const std::string folder = m_dir + "/diradev-" + std::to_string(geteuid());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_EQ(StartTogether(2), "NN");
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(StartTogether(2), "AH");
}

// Another user of the machine creates, in the shared temporary folder, the
// name the saver's lock would use: a file, a link, a folder, a FIFO. The
// saver still starts (without the guard), and nothing is made where a link
// points. Needs root, to be both users.
TEST_F(SingleInstanceTest, AnotherUserCannotStopTheSaverThroughTheTemporaryFolder) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    constexpr uid_t Attacker = 65534, Victim = 65532;
    ASSERT_EQ(chmod(m_dir.c_str(), 01777), 0); // a shared temporary folder
    m_env.Set("XDG_RUNTIME_DIR", std::nullopt);
    m_env.Set("TMPDIR", m_dir);
    auto as = [](uid_t uid) {
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)
            _exit(4);
    };
    const std::string name = m_dir + "/diradev-" + std::to_string(Victim);
    const std::string trap = m_dir + "/trap";
    // Every name a lock of the victim's might have, old ones included.
    const std::string oldName = m_dir + "/diradev-" + std::to_string(Victim) +
                                "-mutex-Vantor%20Builder%20Screen%20Saver.lock";
    struct Attack {
        const char* what;
        std::function<void(const std::string&)> plant;
    } attacks[] = {
        {"a file", [](const std::string& at) { std::ofstream(at) << "x"; }},
        {"a link",
         [&](const std::string& at) {
             mkdir(trap.c_str(), 0777);
             if (symlink(trap.c_str(), at.c_str()) != 0)
                 _exit(1);
         }},
        {"a folder", [](const std::string& at) { mkdir(at.c_str(), 0777); }},
        {"a private folder", [](const std::string& at) { mkdir(at.c_str(), 0700); }},
        {"a FIFO", [](const std::string& at) { mkfifo(at.c_str(), 0666); }},
    };
    for (const Attack& a : attacks) {
        pid_t pid = fork();
        if (pid == 0) {
            as(Attacker);
            a.plant(name);
            a.plant(oldName);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << a.what;
        EXPECT_EQ(StartTogether(2, [&] { as(Victim); }), "NN") << a.what;
        EXPECT_FALSE(fs::exists(trap + "/diradev-mutex-Vantor%20Builder%20Screen%20Saver.lock"))
            << a.what;
        fs::remove_all(name);
        fs::remove_all(oldName);
        fs::remove_all(trap);
    }
    // With the name free, the victim's own private folder holds the lock.
    EXPECT_EQ(StartTogether(2, [&] { as(Victim); }), "AH");
    struct stat st;
    ASSERT_EQ(lstat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, Victim);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

} // namespace
} // namespace diradev
