// The README's recipe for sway, run as a user would: swayidle started by
// sway's exec with the recipe's options and a short timeout, the saver found
// by name on the session's PATH. The idle daemon starts the saver, input ends
// it, the next idle period starts it again, a locker's later timeout comes
// while the saver runs, and stopping the daemon leaves nothing behind.
#include "WaylandTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace diradev {
namespace {

using namespace test;
namespace fs = std::filesystem;

const char* const kPrimary = "HEADLESS-1";
const char* const kSecond = "HEADLESS-2";
const char* const kSwayidle = "/usr/bin/swayidle";
// The recipe's timeout, shortened.
const int kIdleSeconds = 2;

// The line the README gives for the sway configuration, as it reads there;
// empty when it gives none.
std::string ReadmeSwayLine() {
    std::string readme = ReadText(fs::path(DIRADEV_SOURCE_DIR) / "README.md");
    std::smatch line;
    if (!std::regex_search(readme, line, std::regex("\n    (exec swayidle [^\n]*)\n")))
        return {};
    return line[1];
}

// Empty for a process that is gone: its files fail to read once it has
// exited, which the stream reports by throwing.
std::string ReadProcFile(const fs::path& file) {
    try {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

struct TProcess {
    pid_t pid;
    pid_t parent;
    fs::path exe;
};

// The live processes whose environment holds `entry`: those of one session,
// whoever started them, among the other tests' programs.
std::vector<TProcess> ProcessesWith(const std::string& entry) {
    std::vector<TProcess> found;
    std::error_code ec;
    for (auto& dir : fs::directory_iterator("/proc", ec)) {
        std::string name = dir.path().filename();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::string env = ReadProcFile(dir.path() / "environ");
        if (env.find(std::string(1, '\0') + entry + '\0') == std::string::npos &&
            env.rfind(entry + '\0', 0) != 0)
            continue;
        std::string stat = ReadProcFile(dir.path() / "stat");
        auto close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size() || stat[close + 2] == 'Z')
            continue;
        std::error_code linkError;
        fs::path exe = fs::read_symlink(dir.path() / "exe", linkError);
        found.push_back({static_cast<pid_t>(std::stol(name)),
                         static_cast<pid_t>(std::atol(stat.c_str() + close + 4)), exe});
    }
    return found;
}

class SaverUnderSwayidle : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string missing = TSway::Missing();
        if (missing.empty() && access(kSwayidle, X_OK) != 0)
            missing = std::string(kSwayidle) + " is not installed";
        if (!missing.empty())
            GTEST_SKIP() << "no idle daemon on a Wayland compositor to test with: " << missing;
        std::string why;
        std::optional<TUser> user = UnprivilegedUser(why);
        if (!user)
            GTEST_SKIP() << "the Wayland compositor cannot start here: " << why;

        // The session's programs get the saver's folders of this test; its
        // runtime folder, which holds the single-instance lock, is the
        // compositor's. The saver is found on PATH as an installed one, a
        // copy: the build may lie in a folder only its owner can enter.
        std::map<std::string, std::string> session = SaverEnvironment(m_tmp.Path(), "");
        for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            session.erase(name);
        fs::create_directories(m_tmp / "bin");
        fs::copy_file(DIRADEV_SAVER_PATH, m_tmp / "bin/diradev");
        chmod((m_tmp / "bin/diradev").c_str(), 0755);
        const char* path = std::getenv("PATH");
        session["PATH"] = m_tmp / "bin" + ":" + (path ? path : "/usr/bin:/bin");
        // Under the sanitizers: the leaks Qt's Wayland platform leaves at
        // exit are suppressed by library, which only whole stacks show.
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            session["ASAN_OPTIONS"] = std::string(asan) + ":fast_unwind_on_malloc=0";
        m_marker = "DIRADEV_REGISTRY=" + session["DIRADEV_REGISTRY"];
        m_saverExe = fs::canonical(m_tmp / "bin/diradev");
        GiveTo(*user, m_tmp.Path());
        try {
            m_sway = std::make_unique<TSway>(nullptr, session);
        } catch (const std::exception& error) {
            GTEST_SKIP() << "the Wayland compositor cannot start here: " << error.what();
        }
        // A real seat always has a keyboard: the saver takes its own at its
        // start and misses no key typed later.
        m_keyboard = m_sway->HoldKeyboard();
        if (!m_keyboard.Running())
            GTEST_SKIP() << "the compositor shows no keyboard on its seat";
        PointerAt(500, 400);
        m_watch = std::thread([this] { Watch(); });
        // The README's line with a short timeout, run by sway's exec as the
        // configuration's would be, once the outputs are up.
        std::string recipe = std::regex_replace(ReadmeSwayLine(), std::regex(" timeout 300 "),
                                                " timeout " + std::to_string(kIdleSeconds) + " ");
        ASSERT_NE(recipe.find(" timeout " + std::to_string(kIdleSeconds) + " "), std::string::npos)
            << "no swayidle line with a timeout of 300 s in the README: " << recipe;
        ASSERT_TRUE(m_sway->Command(recipe + m_more)) << recipe + m_more;
        ASSERT_TRUE(WaitFor([&] { return !Of(kSwayidle).empty(); }, 20000))
            << "swayidle did not start";
    }
    void TearDown() override {
        m_watching = false;
        if (m_watch.joinable())
            m_watch.join();
        if (HasFailure() && m_sway)
            std::cerr << "sway output (with swayidle's and the saver's):\n" << m_sway->Log();
        // What the session started goes with it.
        for (pid_t pid : Session())
            kill(pid, SIGKILL);
    }

    // The session's processes of that executable.
    std::vector<pid_t> Of(const fs::path& exe) {
        std::vector<pid_t> pids;
        for (const TProcess& p : ProcessesWith(m_marker))
            if (p.exe == exe)
                pids.push_back(p.pid);
        return pids;
    }
    // The session's saver processes, less those a saver made itself (the
    // leak checker of the sanitizers runs in a child at exit).
    std::vector<pid_t> Savers() {
        std::vector<TProcess> session = ProcessesWith(m_marker);
        std::set<pid_t> savers;
        for (const TProcess& p : session)
            if (p.exe == m_saverExe)
                savers.insert(p.pid);
        std::vector<pid_t> started;
        for (const TProcess& p : session)
            if (p.exe == m_saverExe && !savers.count(p.parent))
                started.push_back(p.pid);
        return started;
    }
    // Every saver process seen so far, short-lived ones included.
    std::set<pid_t> SaversSeen() {
        std::lock_guard<std::mutex> lock(m_seenLock);
        return m_seen;
    }
    void Watch() {
        while (m_watching) {
            for (pid_t pid : Savers()) {
                std::lock_guard<std::mutex> lock(m_seenLock);
                m_seen.insert(pid);
            }
            Sleep(10);
        }
    }

    void PointerAt(int x, int y) {
        m_pointerX = x;
        m_pointerY = y;
        ASSERT_TRUE(
            m_sway->Command("seat - cursor set " + std::to_string(x) + " " + std::to_string(y)));
    }
    // The pointer is known to a run from the moment it enters the run's
    // window, which the compositor may tell only at the pointer's next
    // event: set in place again, it is over the window before it moves.
    void PointerAgain() { PointerAt(m_pointerX, m_pointerY); }
    void MovePointer(int dx, int dy) {
        m_pointerX += dx;
        m_pointerY += dy;
        ASSERT_TRUE(
            m_sway->Command("seat - cursor move " + std::to_string(dx) + " " + std::to_string(dy)));
    }
    // Waits for one saver that shows the card on the primary output and
    // black on the other; its process.
    pid_t WaitForRun() {
        pid_t saver = -1;
        bool shown = WaitFor(
            [&] {
                std::vector<pid_t> savers = Savers();
                if (savers.size() != 1)
                    return false;
                saver = savers[0];
                TShot shot = m_sway->Shot(kPrimary);
                TRect box = NotBlackBox(shot);
                return box.w > 0 && shot.Count(box, IsLight) > box.w * box.h / 3 &&
                       AllBlack(m_sway->Shot(kSecond));
            },
            30000, 100);
        EXPECT_TRUE(shown) << "no saver with its card on the primary output and black on the other";
        return shown ? saver : -1;
    }
    bool CardDrifts() {
        TRect first = NotBlackBox(m_sway->Shot(kPrimary));
        return WaitFor(
            [&] {
                TRect now = NotBlackBox(m_sway->Shot(kPrimary));
                return now.w > 0 && (now.x != first.x || now.y != first.y);
            },
            5000, 200);
    }
    // The session's processes but the compositor.
    std::vector<pid_t> Session() {
        std::vector<pid_t> pids;
        for (const TProcess& p : ProcessesWith(m_marker))
            if (p.exe != "/usr/bin/sway")
                pids.push_back(p.pid);
        return pids;
    }
    // The processes that had a window in the compositor's tree at some
    // moment over the time.
    std::set<pid_t> WindowOwnersFor(int ms) {
        std::set<pid_t> owners;
        std::regex pid("\"pid\":\\s*([0-9]+)");
        Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            std::string tree = m_sway->Query("get_tree");
            for (auto it = std::sregex_iterator(tree.begin(), tree.end(), pid);
                 it != std::sregex_iterator(); ++it)
                owners.insert(static_cast<pid_t>(std::stol((*it)[1])));
            Sleep(50);
        }
        return owners;
    }
    bool Gone(pid_t saver) {
        return WaitFor(
            [&] {
                std::vector<pid_t> savers = Savers();
                return std::find(savers.begin(), savers.end(), saver) == savers.end();
            },
            10000);
    }

    ScratchFolder m_tmp;
    // What the user adds to the line.
    std::string m_more;
    std::unique_ptr<TSway> m_sway;
    TChild m_keyboard;
    std::string m_marker;
    fs::path m_saverExe;
    int m_pointerX = 0, m_pointerY = 0;
    std::thread m_watch;
    std::atomic<bool> m_watching{true};
    std::mutex m_seenLock;
    std::set<pid_t> m_seen;
};

TEST_F(SaverUnderSwayidle, IdleStartsTheSaverInputEndsItAndTheNextIdleStartsItAgain) {
    // First run: the pointer's move ends it.
    pid_t first = WaitForRun();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(CardDrifts()) << "the card does not drift";
    PointerAgain();
    MovePointer(20, 0);
    Clock::time_point ended = Clock::now();
    EXPECT_TRUE(Gone(first)) << "a pointer move of 20 px does not end the saver";

    // Second run after the next idle period, not before.
    pid_t second = WaitForRun();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_GE(Clock::now() - ended, std::chrono::milliseconds(kIdleSeconds * 1000 - 500))
        << "the saver came back before the user was idle again";
    EXPECT_TRUE(CardDrifts()) << "the card does not drift in the second run";

    // A move within the tolerance is activity to the compositor, and more
    // than the timeout passes after it: the daemon may start the saver
    // again, but the run goes on alone and no other process shows a window.
    PointerAgain();
    MovePointer(5, 0);
    std::set<pid_t> owners = WindowOwnersFor(3 * kIdleSeconds * 1000);
    EXPECT_EQ(owners, std::set<pid_t>{second}) << "windows of another process";
    EXPECT_TRUE(WaitFor([&] { return Savers() == std::vector<pid_t>{second}; }, 10000))
        << "another saver stays";

    // A key ends it; the next run again waits for an idle period.
    ASSERT_TRUE(m_sway->Type("a"));
    ended = Clock::now();
    EXPECT_TRUE(Gone(second)) << "a key does not end the saver";
    pid_t third = WaitForRun();
    ASSERT_GT(third, 0);
    EXPECT_GE(Clock::now() - ended, std::chrono::milliseconds(kIdleSeconds * 1000 - 500))
        << "the saver came back before the user was idle again";
    ASSERT_TRUE(m_sway->Type("a"));
    EXPECT_TRUE(Gone(third));
}

TEST_F(SaverUnderSwayidle, StoppedSwayidleLeavesNothingRunning) {
    pid_t saver = WaitForRun();
    ASSERT_GT(saver, 0);
    // The daemon goes at once; the run is the user's and lasts until input.
    std::vector<pid_t> daemon = Of(kSwayidle);
    ASSERT_EQ(daemon.size(), 1u);
    kill(daemon[0], SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return Of(kSwayidle).empty(); }, 10000))
        << "swayidle does not end while the saver runs";
    EXPECT_EQ(Savers(), std::vector<pid_t>{saver});
    ASSERT_TRUE(m_sway->Type("a"));
    EXPECT_TRUE(Gone(saver)) << "a key does not end the saver";
    EXPECT_TRUE(WaitFor([&] { return Session().empty(); }, 10000))
        << "processes of the session are left";
    // Nothing starts the saver any more.
    Sleep(2 * kIdleSeconds * 1000);
    EXPECT_EQ(SaversSeen(), std::set<pid_t>{saver});
    EXPECT_TRUE(Session().empty());
}

TEST_F(SaverUnderSwayidle, TheEndOfTheSessionEndsTheRun) {
    ASSERT_GT(WaitForRun(), 0);
    m_sway.reset();
    EXPECT_TRUE(WaitFor([&] { return ProcessesWith(m_marker).empty(); }, 10000))
        << "processes of the session are left";
}

// A locker with a later timeout, as the README suggests; `touch` stands in
// for it.
class SaverUnderSwayidleAndLocker : public SaverUnderSwayidle {
  protected:
    SaverUnderSwayidleAndLocker() {
        m_more = " timeout " + std::to_string(2 * kIdleSeconds) + " 'touch " + Locked() + "'";
    }
    std::string Locked() const { return m_tmp / "locked"; }
};

TEST_F(SaverUnderSwayidleAndLocker, TheLockerComesAtItsTimeWhileTheSaverRuns) {
    pid_t saver = WaitForRun();
    ASSERT_GT(saver, 0);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(Locked()); }, 20000))
        << "the later timeout waits for the saver's end";
    EXPECT_EQ(Savers(), std::vector<pid_t>{saver});
}

// The man page gives the same line, in its own escapes.
TEST(SwayRecipe, TheManPageGivesTheReadmesLine) {
    std::string line = ReadmeSwayLine();
    ASSERT_FALSE(line.empty()) << "no swayidle line in the README";
    std::string page = ReadText(fs::path(DIRADEV_SOURCE_DIR) / "saver/diradev.6");
    EXPECT_NE(page.find("\n.B " + std::regex_replace(line, std::regex("-"), "\\-") + "\n"),
              std::string::npos)
        << line;
}

} // namespace
} // namespace diradev
