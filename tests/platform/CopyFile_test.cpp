/*
 * Checks CopyFile by its answer, by the bytes and permission bits of the copy, and by what a
 * refused copy leaves behind.
 */
#include "platform/CopyFile.h"

#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace diradev;
using namespace diradev::test;

namespace {

// Gives the permission bits, or 0 when stat fails, so a missing file cannot pass for one with mode
// 0755.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(CopyFile, InstallsAProgramThatStaysRunnable) {
    ScratchFolder dir;
    // The literal is split because a hex escape takes in all hex digits that follow, and the E of
    // "ELF" is one.
    WriteText(dir / "diradev.exe", "\x7F"
                                   "ELF program bytes");
    chmod((dir / "diradev.exe").c_str(), 0755);
    ASSERT_TRUE(CopyFile(dir / "diradev.exe", dir / "diradev.scr", false));
    EXPECT_EQ(ReadText(dir / "diradev.scr"), "\x7F"
                                             "ELF program bytes");
    EXPECT_EQ(ModeOf(dir / "diradev.scr"), 0755u);

    // Over an existing file: replaced unless failIfExists.
    WriteText(dir / "diradev.exe", "newer");
    EXPECT_FALSE(CopyFile(dir / "diradev.exe", dir / "diradev.scr", true));
    EXPECT_EQ(ReadText(dir / "diradev.scr"), "\x7F"
                                             "ELF program bytes");
    EXPECT_TRUE(CopyFile(dir / "diradev.exe", dir / "diradev.scr", false));
    EXPECT_EQ(ReadText(dir / "diradev.scr"), "newer");
}

TEST(CopyFile, FailuresAnswerFalseAndLeaveNothing) {
    ScratchFolder dir;
    WriteText(dir / "a", "x");
    EXPECT_FALSE(CopyFile(dir / "missing", dir / "b", false));
    EXPECT_FALSE(CopyFile(dir.Path(), dir / "b", false)); // a folder is no file
    EXPECT_FALSE(CopyFile(dir / "a", dir / "no/such/folder/b", false));
    // Both the missing source and the folder were to be copied to "b", so neither attempt may have
    // created it.
    EXPECT_FALSE(std::filesystem::exists(dir / "b"));
}

} // namespace
