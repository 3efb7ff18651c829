/*
 * Checks TRegistry, which keeps keys and values in an ini file: where that file lies, how keys and
 * names match, how awkward text is stored, and what remains when reading or writing fails. The
 * fixture names a file in a scratch folder through DIRADEV_REGISTRY, which keeps the tests off the
 * user's own registry. Values written through one object are often read through a second one or
 * from the file's text, so the check covers the way through the disk. Failing writes run in a
 * forked child under a file-size limit, and its exit code tells the outcome.
 */
#include "platform/Registry.h"

#include "platform/Files.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace diradev;
using namespace diradev::test;

namespace {

class RegistryTest : public ::testing::Test {
  protected:
    // The fixture doesn't make the cfg folder, so the first write has to.
    void SetUp() override { env.Set("DIRADEV_REGISTRY", dir / "cfg/registry.ini"); }
    std::string File() const { return dir / "cfg/registry.ini"; }
    ScratchFolder dir;
    ScopedEnv env;
};

TEST_F(RegistryTest, FileNameFollowsTheSettings) {
    EXPECT_EQ(TRegistry::FileName(), File());
    // The places are tried in turn: DIRADEV_REGISTRY, XDG_CONFIG_HOME, then .config under HOME.
    // Each variable is unset before the next is tested, so it can't decide the result.
    env.Set("DIRADEV_REGISTRY", std::nullopt);
    env.Set("XDG_CONFIG_HOME", dir / "xdg");
    EXPECT_EQ(TRegistry::FileName(), dir / "xdg/diradev/registry.ini");
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("HOME", dir / "home");
    EXPECT_EQ(TRegistry::FileName(), dir / "home/.config/diradev/registry.ini");
}

TEST_F(RegistryTest, InstallWritesTheSaverIntoTheDesktopKey) {
    // What every user has, before anything was written.
    TRegistry reg;
    // The key opens although false forbids creating it: without a file, the registry starts out
    // with the desktop key. Opening it writes nothing to disk.
    ASSERT_TRUE(reg.OpenKey("\\Control Panel\\Desktop", false));
    EXPECT_FALSE(std::filesystem::exists(File()));
    reg.WriteString("SCRNSAVE.EXE", "/home/u/.local/share/diradev/diradev.scr");
    reg.CloseKey();

    std::string text = ReadText(File());
    EXPECT_NE(text.find("[\\Control Panel\\Desktop]\nSCRNSAVE.EXE=/home/u/.local/share/diradev/"
                        "diradev.scr\n"),
              std::string::npos)
        << text;
    struct stat st;
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u); // private to the user

    TRegistry again;
    // Letter case, a missing leading backslash and an extra one at the end make no difference.
    // CurrentPath gives the stored spelling, not the one asked for.
    ASSERT_TRUE(again.OpenKey("control panel\\DESKTOP\\", false));
    EXPECT_EQ(again.CurrentPath(), "\\Control Panel\\Desktop");
    EXPECT_EQ(again.ReadString("scrnsave.exe"), "/home/u/.local/share/diradev/diradev.scr");
    EXPECT_TRUE(again.ValueExists("SCRNSAVE.EXE"));
    // A value that isn't there reads as an empty string and raises no error.
    EXPECT_EQ(again.ReadString("missing"), "");
}

TEST_F(RegistryTest, KeysOpenOnlyWhenPresentOrCreated) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("\\Software\\Quillmark", false));
    EXPECT_FALSE(std::filesystem::exists(File()));
    // The failed OpenKey left no key open, so there is nowhere to write.
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);

    ASSERT_TRUE(reg.OpenKey("\\Software\\Quillmark", true));
    EXPECT_TRUE(reg.KeyExists("\\Software")); // parents exist through their children
    ASSERT_TRUE(reg.OpenKey("Saver", true));  // below the open key
    EXPECT_EQ(reg.CurrentPath(), "\\Software\\Quillmark\\Saver");
    reg.WriteString("Name", "first");
    reg.WriteString("name", "second"); // the same value
    // The second write replaced the text, but the name keeps the spelling of the first.
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"Name"});
    EXPECT_EQ(reg.ReadString("NAME"), "second");
    EXPECT_TRUE(reg.DeleteValue("name"));
    EXPECT_FALSE(reg.DeleteValue("name"));

    // Deleting a key takes the keys below it along, while a key outside it stays.
    EXPECT_TRUE(reg.DeleteKey("\\Software"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Quillmark\\Saver"));
    EXPECT_TRUE(reg.KeyExists("\\Control Panel\\Desktop"));
}

TEST_F(RegistryTest, AwkwardTextsSurviveTheFile) {
    TRegistry reg;
    // The key, names and values hold characters that mean something in an ini file, as well as
    // line ends and outer spaces. Stored as they stand, a name such as [section] could be read
    // back as the start of a key.
    ASSERT_TRUE(reg.OpenKey("\\Odd [key]=;%", true));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "default value"},           {"a=b", "x=y"},
        {"[section]", "line1\r\nline2"}, {";comment", "100%"},
        {"trailing ", " spaced "},
    };
    for (const auto& [name, value] : cases)
        reg.WriteString(name, value);
    TRegistry back;
    ASSERT_TRUE(back.OpenKey("\\Odd [key]=;%", false));
    for (const auto& [name, value] : cases)
        EXPECT_EQ(back.ReadString(name), value) << name;
}

TEST_F(RegistryTest, MalformedFileIsAnErrorAndStaysAsItWas) {
    std::filesystem::create_directories(dir / "cfg");
    const std::string bad = "[\\Control Panel\\Desktop]\nno equals sign here\n";
    WriteText(File(), bad);
    TRegistry reg;
    try {
        // Even with leave to create the key, the malformed file must raise an error and not be
        // written over.
        reg.OpenKey("\\Control Panel\\Desktop", true);
        FAIL() << "expected an error";
    } catch (const ERegistryException& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadText(File()), bad);
}

TEST_F(RegistryTest, FailedWriteKeepsTheOldFile) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Control Panel\\Desktop", false));
    reg.WriteString("A", "1");
    const std::string before = ReadText(File());
    // A file-size limit makes the write fail even for root (disk full alike).
    pid_t pid = fork();
    if (pid == 0) {
        // By default, SIGXFSZ kills a process that writes past the limit. When it is ignored, the
        // write fails with an error instead, and the code under test can handle it.
        signal(SIGXFSZ, SIG_IGN);
        // This leaves room for 16 bytes more than the present file, far too few for the 4096 added
        // below.
        rlimit lim{static_cast<rlim_t>(before.size() + 16),
                   static_cast<rlim_t>(before.size() + 16)};
        setrlimit(RLIMIT_FSIZE, &lim);
        try {
            TRegistry r;
            r.OpenKey("\\Control Panel\\Desktop", false);
            r.WriteString("B", std::string(4096, 'x'));
        } catch (const EFileError&) {
            // 7 stands for the expected error and 0 for a write that went through.
            _exit(7);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(ReadText(File()), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "cfg"), {}),
              1); // no leftovers
}

// A registry file that is no regular file is a clear error at once, never a
// wait for a writer or a read without end.
TEST_F(RegistryTest, ARegistryFileThatIsNoRegularFileIsAClearError) {
    std::filesystem::create_directories(dir / "cfg");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const std::string& target : {dir / "fifo", std::string("/dev/zero")}) {
        // Takes away the link of the round before, as create_symlink fails where something already
        // stands.
        std::filesystem::remove(File());
        std::filesystem::create_symlink(target, File());
        // The block runs in a process of its own, so a hang can't stop the test run: after 10
        // seconds the alarm kills it, and death by a signal doesn't count as exit code 0. The
        // pattern is matched against what the block prints to stderr.
        EXPECT_EXIT(
            {
                alarm(10);
                try {
                    TRegistry reg;
                    reg.OpenKey("\\Control Panel\\Desktop", false);
                } catch (const EFileError& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                    std::_Exit(0);
                }
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(0), "^Cannot open file " + File() + ": not a regular file\n$")
            << target;
    }
}

// A first write that fails leaves no registry file, so the next start reads
// the fresh registry (with its desktop key) rather than an empty one.
TEST_F(RegistryTest, AFailedFirstWriteLeavesNoFile) {
    pid_t pid = fork();
    if (pid == 0) {
        IgnoreFileSizeSignal();
        // 16 bytes can't hold even the header [\Control Panel\Desktop], which takes 24, so the
        // first write can't be completed.
        rlimit lim{16, 16};
        setrlimit(RLIMIT_FSIZE, &lim);
        try {
            TRegistry reg;
            reg.OpenKey("\\Control Panel\\Desktop", false);
            reg.WriteString("SCRNSAVE.EXE", std::string(4096, 'x'));
        } catch (const EFileError&) {
            _exit(7);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_FALSE(std::filesystem::exists(File()));
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKey("\\Control Panel\\Desktop", false));
}

// A read-only registry file stays as it is, for root too.
TEST_F(RegistryTest, AReadOnlyRegistryFileIsNotReplaced) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Control Panel\\Desktop", false));
    reg.WriteString("A", "1");
    const std::string before = ReadText(File());
    // Root may write to a file whatever its mode says, so the refusal can't rest on the system's
    // permission check alone.
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
    try {
        reg.WriteString("B", "2");
        FAIL() << "a read-only registry file was replaced";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + File());
    }
    EXPECT_EQ(ReadText(File()), before);
    // registry.ini is the only entry, so the refused write left no second file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "cfg"), {}), 1);
}

} // namespace
