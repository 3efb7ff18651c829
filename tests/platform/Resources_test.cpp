/*
 * Checks the resources built into the executable: finding them by name, listing them and giving
 * their memory back. The expected bytes come from the files in the source tree. The memory test
 * counts mapped pages before and after a release, and is skipped where /proc/self/pagemap can't be
 * opened.
 */
#include "platform/Resources.h"

#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

using namespace diradev;

namespace {

std::string ReadSourceFile(const std::string& rel) {
    return test::ReadText(std::string(DIRADEV_SOURCE_DIR) + "/" + rel);
}

TEST(Resources, FoundByNameLessExtensionIgnoringCase) {
    std::string file = ReadSourceFile("resources/history.htm");
    ASSERT_FALSE(file.empty());
    for (const char* name : {"history", "HISTORY", "History", "hIsToRy"}) {
        auto data = FindResource(name);
        ASSERT_TRUE(data.has_value()) << name;
        EXPECT_EQ(*data, file) << name; // byte for byte, CR LF kept
    }
    // Without CR LF in the source file, the comparison above couldn't show that line ends are
    // kept.
    EXPECT_NE(file.find("\r\n"), std::string::npos);
}

// How many of the pages wholly inside `data` are mapped into this process
// now, and how many there are (from /proc/self/pagemap: bit 63, present).
std::pair<int, int> MappedPages(std::string_view data) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data.data());
    // The start is rounded up and the end down, which leaves out edge pages shared with other
    // data. With pages of 4096 bytes, a start of 5000 and a size of 10000 give first 2 and last 3,
    // so one page.
    const std::uintptr_t first = (start + page - 1) / page;
    const std::uintptr_t last = (start + data.size()) / page;
    int fd = open("/proc/self/pagemap", O_RDONLY);
    if (fd < 0)
        return {-1, -1};
    int mapped = 0;
    for (std::uintptr_t p = first; p < last; ++p) {
        std::uint64_t entry = 0;
        // pagemap holds one 8-byte entry for each virtual page, in order, so page p is found at
        // byte p * 8. An entry that can't be read counts as not mapped.
        if (pread(fd, &entry, sizeof entry, static_cast<off_t>(p * sizeof entry)) == sizeof entry)
            mapped += static_cast<int>(entry >> 63);
    }
    close(fd);
    // Data that covers no whole page can put last below first, which counts as zero pages.
    return {mapped, static_cast<int>(last > first ? last - first : 0)};
}

TEST(Resources, ReleasedMemoryIsReadBackUnchanged) {
    const std::string file = ReadSourceFile("resources/DEREDURUVO.xml");
    const std::string_view data = ResourceData("DEREDURUVO");
    // Comparing reads every byte, which brings all the pages in before they are counted.
    ASSERT_EQ(data, file);
    auto [mapped, pages] = MappedPages(data);
    if (mapped < 0)
        GTEST_SKIP() << "no /proc/self/pagemap";
    ASSERT_GT(pages, 10);
    EXPECT_EQ(mapped, pages) << "just read, so every page is mapped";

    // A copy, not a view, so the later check compares with bytes kept outside the resource.
    const std::string history(ResourceData("history"));
    ReleaseResourceMemory("deredurUVO");
    EXPECT_EQ(MappedPages(data).first, 0);
    // The bytes come back from the executable, and other resources keep theirs.
    EXPECT_EQ(data, file);
    EXPECT_EQ(MappedPages(data).first, pages);
    EXPECT_EQ(ResourceData("history"), history);

    // An unknown or empty name is passed over without an error.
    ReleaseResourceMemory("no such resource");
    ReleaseResourceMemory("");
}

TEST(Resources, MissingNamesAreNotFound) {
    for (const char* name : {"", "histor", "historyx", "history.htm", "CMakeLists", "README",
                             ".gitattributes", "gitattributes"}) {
        EXPECT_FALSE(FindResource(name).has_value()) << name;
        EXPECT_FALSE(ResourceExists(name)) << name;
    }
    try {
        ResourceData("no_such_bmp");
        FAIL() << "expected EResNotFound";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource no_such_bmp not found");
    }
}

TEST(Resources, ListIsOrderedIgnoringCaseAndMatchesLookup) {
    auto all = ListResources();
    ASSERT_FALSE(all.empty());
    bool sawHistory = false;
    for (size_t i = 0; i < all.size(); ++i) {
        auto found = FindResource(all[i].Name);
        ASSERT_TRUE(found.has_value()) << all[i].Name;
        // The address must match, not just the bytes: the list and the lookup refer to the same
        // data.
        EXPECT_EQ(found->data(), all[i].Data.data());
        EXPECT_EQ(found->size(), all[i].Data.size());
        sawHistory |= all[i].Name == "history";
        if (i > 0) {
            std::string a(all[i - 1].Name), b(all[i].Name);
            for (auto& c : a)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (auto& c : b)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Strictly less, so two names that differ only in letter case can't both be listed.
            // Upper case matters for the order: an underscore sorts after capital letters but
            // before small ones.
            EXPECT_LT(a, b);
        }
    }
    EXPECT_TRUE(sawHistory);
}

} // namespace
