// The password change: the system library, its entry point, and the two
// error texts.
#include "platform/Library.h"
#include "saver/ScreenSaverUtils.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace diradev {
namespace {

using test::ScopedEnv;
using test::ScratchFolder;

class PasswordTest : public ::testing::Test {
  protected:
    void UseSystemDir(const std::string& dir) { m_env.Set("DIRADEV_SYSTEM_DIR", dir); }
    ScratchFolder m_dir;
    ScopedEnv m_env;
};

TEST_F(PasswordTest, MissingLibraryGivesTheLoadMessage) {
    UseSystemDir(m_dir.Path());
    EXPECT_EQ(CallPasswordLibrary({"/a", "1234"}),
              "Could not load library " + m_dir.Path() +
                  "/MPR.DLL -  The password cannot be changed");
}

TEST_F(PasswordTest, LibraryWithoutEntryPointGivesTheLookupMessage) {
    std::filesystem::copy_file(DIRADEV_NOENTRY_MPR, m_dir / "MPR.DLL");
    UseSystemDir(m_dir.Path());
    EXPECT_EQ(CallPasswordLibrary({"/a", "1234"}),
              "Libarary " + m_dir.Path() +
                  "/MPR.DLL does not contain PwdChangePasswordA used to set the password!");
}

TEST_F(PasswordTest, CallsTheEntryPointWithTheSecondArgument) {
    std::filesystem::copy_file(DIRADEV_RECORDING_MPR, m_dir / "MPR.DLL");
    UseSystemDir(m_dir.Path() + "/"); // a trailing separator is not doubled
    // Held open here so that its record outlives the saver's own unload.
    TLibrary keep;
    ASSERT_TRUE(keep.Load(m_dir / "MPR.DLL")) << keep.LastError();
    auto key = keep.ProcAs<const char* (*)()>("LastPasswordKey");
    auto window = keep.ProcAs<std::uint32_t (*)()>("LastPasswordWindow");
    auto calls = keep.ProcAs<int (*)()>("PasswordCalls");
    ASSERT_TRUE(key && window && calls);

    EXPECT_EQ(CallPasswordLibrary({"/a", "1234"}), "");
    EXPECT_STREQ(key(), "SCRSAVE");
    EXPECT_EQ(window(), 1234u);
    EXPECT_EQ(calls(), 1);

    // The colon form names the owner of the error box only; the call wants
    // the second argument and fails to convert the missing one.
    EXPECT_EQ(CallPasswordLibrary({"/a:1234"}), "'' is not a valid integer value");
    EXPECT_EQ(CallPasswordLibrary({"/a", "12ab"}), "'12ab' is not a valid integer value");
    EXPECT_EQ(calls(), 1);
}

TEST_F(PasswordTest, ErrorBoxIsOwnedByTheParentWindowAndTheProcessEnds) {
    UseSystemDir(m_dir.Path());
    m_env.Set("XSCREENSAVER_WINDOW", std::nullopt);
    struct TShown {
        TSaverBoxKind kind;
        std::string text, caption;
        TWindowId owner;
    };
    std::vector<TShown> shown;
    SetSaverMessageBox([&](TSaverBoxKind kind, const std::string& text, const std::string& caption,
                           TWindowId owner) {
        shown.push_back({kind, text, caption, owner});
        return 1;
    });
    SetSaverArguments({"/a:4321"});
    int code = -1;
    try {
        ParseSaverCommandLine();
    } catch (const TEndProcess& end) {
        code = end.ExitCode;
    }
    SetSaverMessageBox(nullptr);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, sbError);
    EXPECT_EQ(shown[0].owner, 4321u);
    EXPECT_EQ(shown[0].text, "Could not load library " + m_dir.Path() +
                                 "/MPR.DLL -  The password cannot be changed");
    EXPECT_EQ(shown[0].caption, "Saver_tests"); // the test program's name
}

} // namespace
} // namespace diradev
