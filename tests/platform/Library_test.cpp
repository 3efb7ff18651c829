/*
 * Loads a shared library through TLibrary from the folder named by DIRADEV_SYSTEM_DIR, calls
 * functions found in it by name, and checks how a failed lookup or load is reported. The first
 * test needs the built test library, whose path comes from DIRADEV_TEST_LIBRARY.
 */
#include "platform/Library.h"

#include "platform/Directories.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

using namespace diradev;
using namespace diradev::test;

namespace {

TEST(Library, LoadsBySystemDirectoryAndFindsEntryPoints) {
    ScopedEnv env;
    env.Set("DIRADEV_SYSTEM_DIR",
            std::filesystem::path(DIRADEV_TEST_LIBRARY).parent_path().string());
    TLibrary lib;
    ASSERT_TRUE(lib.Load(GetSystemDirectory() + "/MPR.DLL")) << lib.LastError();
    using Change = int (*)(const char*, std::uint32_t, std::uint32_t, std::uint32_t);
    auto change = lib.ProcAs<Change>("PwdChangePasswordA");
    ASSERT_NE(change, nullptr);
    // The key and the window number are read back through two other entry points, which shows that
    // the arguments arrived intact.
    EXPECT_EQ(change("SCRSAVE", 1234, 0, 0), 1);
    EXPECT_STREQ(lib.ProcAs<const char* (*)()>("LastPasswordKey")(), "SCRSAVE");
    EXPECT_EQ(lib.ProcAs<std::uint32_t (*)()>("LastPasswordWindow")(), 1234u);

    // A name that isn't found gives null and a reason in LastError. After Free, even a name found
    // before gives null.
    EXPECT_EQ(lib.Proc("PwdChangePasswordW"), nullptr);
    EXPECT_FALSE(lib.LastError().empty());
    lib.Free();
    EXPECT_FALSE(lib.Loaded());
    EXPECT_EQ(lib.Proc("PwdChangePasswordA"), nullptr);
}

TEST(Library, MissingFileFailsWithAReason) {
    ScratchFolder dir;
    TLibrary lib;
    EXPECT_FALSE(lib.Load(dir / "MPR.DLL"));
    EXPECT_FALSE(lib.Loaded());
    EXPECT_NE(lib.LastError().find("MPR.DLL"), std::string::npos) << lib.LastError();
}

} // namespace
