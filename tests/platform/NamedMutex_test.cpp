/*
 * Checks a mutex that processes share by name through lock files: who sees it, when it ends, who
 * came first, and which folders and files it agrees to use. The fixture points XDG_RUNTIME_DIR at
 * a scratch folder, so the names used here can't meet those of a real session. Where a second
 * process is needed, a test forks one, either through Holder, which keeps the mutex until its pipe
 * is closed, or directly, and judges it by its exit status.
 */
#include "platform/NamedMutex.h"

#include "core/Exception.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StartTogether.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace diradev;
using namespace diradev::test;

namespace {

class NamedMutexTest : public ::testing::Test {
  protected:
    void SetUp() override { env.Set("XDG_RUNTIME_DIR", dir.Path()); }
    ScratchFolder dir;
    ScopedEnv env;
};

// A child process that holds the mutex until told to let go through a pipe.
struct Holder {
    pid_t pid = -1;
    int release = -1;

    // Returns only after the child has sent its ready byte, which it does once its mutex is
    // constructed, so the caller may look for the mutex at once.
    explicit Holder(const std::string& name) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0)
            throw std::runtime_error("pipe");
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            // The child has to drop its own copy of the writing end, or its read below would never
            // see the end of file when the parent closes release.
            close(go[1]);
            int status = 0;
            try {
                TNamedMutex m(name);
                char c = 1;
                if (write(ready[1], &c, 1) != 1)
                    status = 2;
                // Blocks until the parent closes its end. End of file gives 0, which counts as
                // success, and only then does m leave its scope and let go.
                if (read(go[0], &c, 1) < 0)
                    status = 3;
            } catch (...) {
                status = 1;
            }
            // _exit skips the exit handlers and the stdio buffers copied from the parent, so the
            // child can't flush or report the test run a second time.
            _exit(status);
        }
        // With this copy closed, a child that dies early ends the pipe: the read below then
        // returns 0 and the constructor throws, where it would otherwise wait for ever.
        close(ready[1]);
        close(go[0]);
        release = go[1];
        char c = 0;
        if (read(ready[0], &c, 1) != 1)
            throw std::runtime_error("holder did not start");
        close(ready[0]);
    }
    // Closing the pipe tells the child to let go, and waitpid returns only when it has ended, so
    // the caller can check for the mutex right after. The result is 0 for success, 1 if the child
    // caught an exception, 2 or 3 for a pipe error, and -1 if it didn't exit normally. Call it
    // once, as it closes release and reaps the child.
    int Finish() {
        close(release);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(NamedMutexTest, SeenByAnotherProcessOnlyWhileItsHolderLives) {
    const std::string name = "Vantor Builder Screen Saver";
    EXPECT_FALSE(TNamedMutex::OpenExisting(name));
    Holder holder(name);
    EXPECT_TRUE(TNamedMutex::OpenExisting(name));
    EXPECT_FALSE(TNamedMutex::OpenExisting("Another Mutex"));
    EXPECT_EQ(holder.Finish(), 0);
    // The lock file stays, but nobody holds it any more.
    EXPECT_FALSE(TNamedMutex::OpenExisting(name));
}

TEST_F(NamedMutexTest, OwnHandleCountsAndReleaseEndsIt) {
    const std::string name = "Vantor Builder Screen Saver";
    {
        TNamedMutex mine(name);
        EXPECT_TRUE(TNamedMutex::OpenExisting(name));
        // A second creator joins the existing mutex, as CreateMutex does.
        TNamedMutex again(name);
        EXPECT_TRUE(TNamedMutex::OpenExisting(name));
    }
    // Both handles went at the closing brace, and the mutex with them, though the process itself
    // lives on.
    EXPECT_FALSE(TNamedMutex::OpenExisting(name));
}

TEST_F(NamedMutexTest, ACreatorLearnsWhetherItExistedAlready) {
    const std::string name = "Vantor Builder Screen Saver";
    {
        TNamedMutex first(name);
        EXPECT_FALSE(first.AlreadyExisted());
        TNamedMutex second(name);
        EXPECT_TRUE(second.AlreadyExisted());
        // Another process can join and leave while this one holds the mutex; status 0 shows that
        // its constructor didn't throw.
        Holder other(name);
        EXPECT_EQ(other.Finish(), 0);
    }
    // The block above let everything go, so holder makes the mutex anew and late joins it. Once
    // holder has ended, late alone keeps the mutex alive for again to find.
    Holder holder(name);
    TNamedMutex late(name);
    EXPECT_TRUE(late.AlreadyExisted());
    EXPECT_EQ(holder.Finish(), 0);
    TNamedMutex again(name);
    EXPECT_TRUE(again.AlreadyExisted()) << "late still holds it";
}

// Many creators at the same moment: the test and the take are one step, so
// exactly one of them finds that the mutex did not exist.
TEST_F(NamedMutexTest, OfManyCreatorsAtOnceExactlyOneIsFirst) {
    constexpr int Creators = 24;
    for (int round = 0; round < 20; ++round) {
        // A new name for each round, so a round can't find a mutex from the one before.
        const std::string name = "race " + std::to_string(round);
        // A creator answers F if it made the mutex and J if it joined, so 24 creators must give
        // one F and 23 J.
        const std::string got = StartTogether(Creators, [&](const TAnswer& answer) {
            TNamedMutex m(name);
            answer(m.AlreadyExisted() ? 'J' : 'F');
        });
        EXPECT_EQ(std::count(got.begin(), got.end(), 'F'), 1) << "round " << round << ": " << got;
        EXPECT_EQ(std::count(got.begin(), got.end(), 'J'), Creators - 1) << got;
    }
}

TEST_F(NamedMutexTest, ChildSeesParentsMutex) {
    TNamedMutex mine("parent held");
    // The child starts with a copy of mine and must still report the mutex as present. _exit ends
    // it without running the destructor of that copy.
    pid_t pid = fork();
    if (pid == 0)
        _exit(TNamedMutex::OpenExisting("parent held") ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(NamedMutexTest, NamesStayInsideTheFolder) {
    for (const std::string name :
         {"../../etc/passwd", "a/b", "..", "/abs", "x%2Fy", "Vantor Builder Screen Saver"}) {
        std::string path = TNamedMutex::LockFilePath(name);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // path begins with the folder. What follows must be one plain file name.
        ASSERT_EQ(path.rfind(dir.Path() + "/", 0), 0u) << path;
        std::string file = path.substr(dir.Path().size() + 1);
        EXPECT_EQ(file.find('/'), std::string::npos) << path;
        EXPECT_EQ(file.find(".."), std::string::npos) << path;
        TNamedMutex m(name);
        EXPECT_TRUE(TNamedMutex::OpenExisting(name)) << name;
    }
    // Distinct names never share a file.
    EXPECT_NE(TNamedMutex::LockFilePath("x/y"), TNamedMutex::LockFilePath("x%2Fy"));
    // 300 letters are more than the 255 bytes Linux file systems commonly allow in a file name.
    // Such a name is refused, not shortened.
    EXPECT_THROW(TNamedMutex::LockFilePath(std::string(300, 'a')), EFileError);
}

TEST_F(NamedMutexTest, FallsBackToAPrivateFolderInTheTemporaryFolder) {
    env.Set("XDG_RUNTIME_DIR", std::nullopt);
    env.Set("TMPDIR", dir.Path());
    // The folder's name ends in the effective user id: for id 1000 it is diradev-1000.
    const std::string folder = dir / ("diradev-" + std::to_string(geteuid()));
    EXPECT_EQ(TNamedMutex::LockFilePath("m"), folder + "/diradev-mutex-m.lock");
    EXPECT_FALSE(TNamedMutex::OpenExisting("m"));
    TNamedMutex m("m");
    EXPECT_TRUE(TNamedMutex::OpenExisting("m"));
    struct stat st;
    // lstat doesn't follow links, so this must be a real folder. The mask 07777 takes in the
    // setuid, setgid and sticky bits, which have to be clear as well.
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
}

// Whatever stands in the place of the private folder, the mutex is not
// made through it: no lock, and nothing made where a link points.
TEST_F(NamedMutexTest, OnlyAPrivateFolderOfTheUsersOwnIsUsed) {
    env.Set("XDG_RUNTIME_DIR", std::nullopt);
    env.Set("TMPDIR", dir.Path());
    const std::string folder = dir / ("diradev-" + std::to_string(geteuid()));
    const std::string elsewhere = dir / "elsewhere";
    // Each case puts one unfit thing at the folder's path. Both paths are cleared at the end of a
    // round, so no case sees what another left.
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder others may enter", [&] { mkdir(folder.c_str(), 0755); }},
        {"a folder others may write",
         [&] {
             mkdir(folder.c_str(), 0700);
             // mkdir takes the umask off the mode it is given, while chmod sets these bits
             // exactly.
             chmod(folder.c_str(), 01777);
         }},
        {"a link to a private folder",
         [&] {
             mkdir(elsewhere.c_str(), 0700);
             EXPECT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
         }},
        {"a file", [&] { test::WriteText(folder, "x"); }},
        {"a FIFO", [&] { mkfifo(folder.c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_THROW(TNamedMutex("m"), EFileError) << c.what;
        // Creating throws, but merely asking whether the mutex exists answers false.
        EXPECT_FALSE(TNamedMutex::OpenExisting("m")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/diradev-mutex-m.lock")) << c.what;
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(elsewhere);
    }
    // A runtime folder that others may enter is passed over for the private one.
    const std::string runtime = dir / "run";
    mkdir(runtime.c_str(), 0755);
    env.Set("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(TNamedMutex::LockFilePath("m"), folder + "/diradev-mutex-m.lock");
    TNamedMutex m("m");
    EXPECT_TRUE(TNamedMutex::OpenExisting("m"));
}

TEST_F(NamedMutexTest, AMissingRuntimeFolderFallsBackToTheTemporaryFolder) {
    env.Set("XDG_RUNTIME_DIR", dir / "gone");
    env.Set("TMPDIR", dir.Path());
    EXPECT_EQ(TNamedMutex::LockFilePath("m").rfind(dir.Path() + "/diradev-", 0), 0u);
    TNamedMutex m("m");
    EXPECT_TRUE(TNamedMutex::OpenExisting("m"));
}

TEST_F(NamedMutexTest, RefusesALinkInPlaceOfTheLockFile) {
    std::string path = TNamedMutex::LockFilePath("linked");
    // The link's target doesn't exist, so opening through the link with leave to create would make
    // it. The last check shows that this didn't happen.
    ASSERT_EQ(symlink((dir / "elsewhere").c_str(), path.c_str()), 0);
    EXPECT_THROW(TNamedMutex("linked"), EFileError);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

} // namespace
