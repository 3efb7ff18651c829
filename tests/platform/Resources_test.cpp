#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace diradev;

namespace {

std::string ReadSourceFile(const std::string& rel) {
    std::ifstream in(std::string(DIRADEV_SOURCE_DIR) + "/" + rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Resources, FoundByNameLessExtensionIgnoringCase) {
    std::string file = ReadSourceFile("resources/history.htm");
    ASSERT_FALSE(file.empty());
    for (const char* name : {"history", "HISTORY", "History", "hIsToRy"}) {
        auto data = FindResource(name);
        ASSERT_TRUE(data.has_value()) << name;
        EXPECT_EQ(*data, file) << name; // byte for byte, CR LF kept
    }
    EXPECT_NE(file.find("\r\n"), std::string::npos);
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
        EXPECT_EQ(found->data(), all[i].Data.data());
        EXPECT_EQ(found->size(), all[i].Data.size());
        sawHistory |= all[i].Name == "history";
        if (i > 0) {
            std::string a(all[i - 1].Name), b(all[i].Name);
            for (auto& c : a)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (auto& c : b)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_LT(a, b);
        }
    }
    EXPECT_TRUE(sawHistory);
}

} // namespace
