/*
 * Checks the editing of INI files by comparing whole files byte for byte, so that comments,
 * blanks, line ends and neighbouring sections are covered along with the entry itself. The table
 * behind IniWrite drives WritePrivateProfileString through one edit per case. The tests after it
 * use TIniFile on a file in the Windows directory, and then make sure that refused or failed
 * writes change nothing.
 */
#include "platform/IniFile.h"

#include "core/Exception.h"

#include "platform/Directories.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace diradev;
using namespace diradev::test;

namespace {

using Opt = std::optional<std::string>;

// An absent value deletes the key, an absent key as well deletes the whole section, and an absent
// section does nothing.
struct IniCase {
    const char* what;
    std::string before; // nothing: no file
    Opt section, key, value;
    std::string after;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's description instead of
// the raw bytes of the struct.
void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.what;
}

class IniWrite : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniWrite, EditsLikeTheProfileFunctions) {
    const IniCase& c = GetParam();
    ScratchFolder dir;
    std::string file = dir / "system.ini";
    if (!c.before.empty())
        WriteText(file, c.before);
    WritePrivateProfileString(c.section, c.key, c.value, file);
    EXPECT_EQ(ReadText(file), c.after);
}

// A replaced line keeps its text up to the "=" and loses the blank after it: "  scrnsave.exe =
// old.scr" becomes "  scrnsave.exe =diradev.scr". New files get CRLF, while a file with LF keeps
// LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        IniCase{"new file", "", "System", "SCRNSAVE.EXE", "diradev.scr",
                "[System]\r\nSCRNSAVE.EXE=diradev.scr\r\n"},
        IniCase{"new section at the end after a blank line", "[boot]\r\nshell=x\r\n", "System",
                "SCRNSAVE.EXE", "diradev.scr",
                "[boot]\r\nshell=x\r\n\r\n[System]\r\nSCRNSAVE.EXE=diradev.scr\r\n"},
        IniCase{"replace a key, any case, spaces kept apart",
                "; comment\r\n[ system ]\r\nfoo=1\r\n  scrnsave.exe = old.scr\r\nbar=2\r\n",
                "System", "SCRNSAVE.EXE", "diradev.scr",
                "; comment\r\n[ system ]\r\nfoo=1\r\n  scrnsave.exe =diradev.scr\r\nbar=2\r\n"},
        IniCase{"new key at the end of its section, before the blank line",
                "[System]\r\nfoo=1\r\n\r\n[Other]\r\nx=1\r\n", "SYSTEM", "SCRNSAVE.EXE",
                "diradev.scr",
                "[System]\r\nfoo=1\r\nSCRNSAVE.EXE=diradev.scr\r\n\r\n[Other]\r\nx=1\r\n"},
        IniCase{"LF file stays LF", "[a]\nk=1\n", "a", "k", "2", "[a]\nk=2\n"},
        IniCase{"delete a key", "[a]\r\nk=1\r\nj=2\r\n[b]\r\nk=3\r\n", "a", "K", std::nullopt,
                "[a]\r\nj=2\r\n[b]\r\nk=3\r\n"},
        IniCase{"delete a missing key leaves the file", "[a]\r\nk=1", "a", "z", std::nullopt,
                "[a]\r\nk=1"},
        IniCase{"delete a section", "[a]\r\nk=1\r\n[B]\r\nk=2\r\n[c]\r\nk=3\r\n", "b", std::nullopt,
                std::nullopt, "[a]\r\nk=1\r\n[c]\r\nk=3\r\n"},
        IniCase{"value with = and spaces", "", "s", "k", "a = b ", "[s]\r\nk=a = b \r\n"},
        IniCase{"no section: nothing", "[a]\r\nk=1\r\n", std::nullopt, "k", "v", "[a]\r\nk=1\r\n"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "new file" becomes
        // "new_file". Descriptions must still differ after this, because names in a suite have to
        // be unique.
        std::string n = info.param.what;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(IniFile, InstallEntryLandsInTheWindowsDirectory) {
    ScratchFolder dir;
    ScopedEnv env;
    env.Set("DIRADEV_WINDOWS_DIR", dir / "windows");
    // The variable must be set before this call, which reads it and creates the folder; writing an
    // entry does not create a missing folder.
    TIniFile ini(GetWindowsDirectory() + "/system.ini");
    ini.WriteString("System", "SCRNSAVE.EXE", "diradev.scr");
    EXPECT_EQ(ReadText(dir / "windows/system.ini"), "[System]\r\nSCRNSAVE.EXE=diradev.scr\r\n");
    // Lookups ignore case in section and key. The default "?" comes back both for a missing key
    // and for a missing section.
    EXPECT_EQ(ini.ReadString("system", "scrnsave.exe", "?"), "diradev.scr");
    EXPECT_EQ(ini.ReadString("system", "missing", "?"), "?");
    EXPECT_EQ(ini.ReadString("missing", "scrnsave.exe", "?"), "?");
    EXPECT_TRUE(ini.SectionExists("SYSTEM"));
    // Gives the keys as they are spelled in the file, without their values.
    EXPECT_EQ(ini.ReadSection("System"), std::vector<std::string>{"SCRNSAVE.EXE"});
    ini.EraseSection("System");
    EXPECT_FALSE(ini.SectionExists("System"));
}

TEST(IniFile, TextsThatWouldBreakTheFileAreRefused) {
    ScratchFolder dir;
    std::string file = dir / "system.ini";
    const std::string before = "[System]\r\nk=1\r\n";
    WriteText(file, before);
    // Each text would read back as something else: "]" closes a header early, "=" moves the split
    // between key and value, a line break starts a new line, and a key with "[" or ";" in front
    // looks like a header or a comment. An empty name is refused too, unlike an absent one.
    const std::vector<std::tuple<Opt, Opt, Opt>> bad = {
        {"Sys]tem", "k", "v"},  {"Sys\ntem", "k", "v"}, {"", "k", "v"},
        {"System", "a=b", "v"}, {"System", "", "v"},    {"System", "k", "line\r\nbreak"},
        {"System", "[x]", "v"}, {"System", ";k", "v"},
    };
    for (const auto& [s, k, v] : bad) {
        EXPECT_THROW(WritePrivateProfileString(s, k, v, file), EConvertError)
            << s.value_or("-") << " / " << k.value_or("-") << " / " << v.value_or("-");
        // Checked after each attempt, so a refusal must come before the file is changed.
        EXPECT_EQ(ReadText(file), before);
    }
}

TEST(IniFile, UnwritableFolderRaisesAndLeavesNoFile) {
    ScratchFolder dir;
    EXPECT_THROW(WritePrivateProfileString("s", "k", "v", dir / "missing/system.ini"), EFileError);
    // Checks the folder and not just the file: a failed write must not create the missing folder
    // either.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
