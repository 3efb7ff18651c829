/*
 * Checks which environment variable decides each folder, in what order they are asked, and that
 * the folder handed back exists without a trailing slash.
 */
#include "platform/Directories.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace diradev;
using namespace diradev::test;

namespace {

TEST(Directories, WindowsDirectoryFollowsItsSettingsAndExists) {
    ScratchFolder dir;
    ScopedEnv env;
    env.Set("DIRADEV_WINDOWS_DIR", dir / "win/");
    EXPECT_EQ(GetWindowsDirectory(), dir / "win");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "win"));

    // With its own variable gone, the folder moves below XDG_DATA_HOME under the program's name.
    env.Set("DIRADEV_WINDOWS_DIR", std::nullopt);
    env.Set("XDG_DATA_HOME", dir / "data");
    EXPECT_EQ(GetWindowsDirectory(), dir / "data/diradev");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/diradev"));

    // A relative XDG_DATA_HOME is passed over as if it were not set, so HOME decides.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    env.Set("HOME", dir / "home");
    EXPECT_EQ(GetWindowsDirectory(), dir / "home/.local/share/diradev");
}

TEST(Directories, SystemDirectoryFollowsItsSetting) {
    ScopedEnv env;
    env.Set("DIRADEV_SYSTEM_DIR", "/opt/sys/");
    EXPECT_EQ(GetSystemDirectory(), "/opt/sys");
    env.Set("DIRADEV_SYSTEM_DIR", std::nullopt);
    // The default depends on the machine, so only its properties are checked.
    std::string def = GetSystemDirectory();
    ASSERT_FALSE(def.empty());
    EXPECT_NE(def.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(def)) << def;
}

} // namespace
