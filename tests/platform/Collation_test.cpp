/*
 * Pins down how single-byte texts are ordered: case does not count, accents do, and the locale
 * decides where an accented letter stands. The tables go through a TCollator built for a named
 * locale, so they do not depend on the machine's settings. CompareText is given no locale, so its
 * test keeps to results that hold whichever one is set. CollationLocaleName takes the values of
 * the three variables as arguments, so its test need not touch the environment.
 */
#include "platform/Collation.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace diradev;

namespace {

// One row of a table; expected is exactly -1, 0 or 1, not just a sign.
struct Order {
    std::string a;
    std::string b;
    int expected;
};

void ExpectOrders(const TCollator& collator, const std::vector<Order>& cases) {
    for (const Order& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
        EXPECT_EQ(collator.Compare(c.a, c.b), c.expected);
        // The swapped call must give the exact opposite, so a row with 0 demands equality both
        // ways.
        EXPECT_EQ(collator.Compare(c.b, c.a), -c.expected);
    }
}

} // namespace

TEST(CollationTest, RootIgnoresCaseButNotAccents) {
    TCollator root("");
    EXPECT_EQ(root.LocaleName(), "");
    // The bytes are Windows-1252, where 0x8A and 0x9A are Š and š; ISO-8859-1 has control codes
    // there. The last row is built with a length of 3, so its texts differ only behind a NUL and
    // would compare equal if reading stopped there.
    ExpectOrders(root, {
                           {"melee", "Melee", 0},
                           {"MELEE", "melee", 0},
                           {"a", "B", -1},
                           {"A", "b", -1},
                           {"abc", "abd", -1},
                           {"ab", "abc", -1},
                           {"", "a", -1},
                           {"", "", 0},
                           {"e", "\xE9", -1},             // é differs from e ...
                           {"\xE9", "f", -1},             // ... but sorts before f
                           {"\xC9t\xC9", "\xE9t\xE9", 0}, // ÉTÉ / été: case only
                           {"\x8A", "\x9A", 0},           // Š / š
                           {"\x9F", "\xFF", 0},           // Ÿ / ÿ
                           {"\x8C", "\x9C", 0},           // Œ / œ
                           {"resume", "r\xE9sum\xE9", -1},
                           {"a\xE4", "az", -1}, // ä is an accented a in root
                           {std::string("a\0b", 3), std::string("a\0c", 3), -1},
                       });
}

TEST(CollationTest, TheLocaleTailorsTheOrder) {
    // Swedish puts ä after z; German and root keep it with a.
    TCollator swedish("sv_SE");
    // The encoding after the dot is cut off before the locale is looked up.
    TCollator german("de_DE.UTF-8");
    EXPECT_EQ(german.LocaleName(), "de_DE");
    EXPECT_EQ(swedish.Compare("\xE4", "z"), 1);
    EXPECT_EQ(german.Compare("\xE4", "z"), -1);
    EXPECT_EQ(swedish.Compare("\xC4", "\xE4"), 0);
    // These names ask for no language and fall back to the root order, not to byte order.
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        SCOPED_TRACE(name);
        TCollator c(name);
        EXPECT_EQ(c.LocaleName(), "");
        EXPECT_EQ(c.Compare("\xE4", "z"), -1);
        EXPECT_EQ(c.Compare("Q", "q"), 0);
    }
}

TEST(CollationTest, LocaleNameComesFromTheFirstSetVariable) {
    struct Case {
        const char* lcAll;
        const char* lcCollate;
        const char* lang;
        std::string expected;
    };
    // Null and "" both count as not set, so the search moves on to the next variable. "C" does
    // count as set: it ends the search and gives "", even with sv_SE behind it.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
        {"", "sv_SE.utf8@euro", "de_DE", "sv_SE"},
        {"fr_FR@euro", "sv_SE", "de_DE", "fr_FR"},
        {"C", "sv_SE", "de_DE", ""},
        {nullptr, "POSIX", "de_DE", ""},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "en", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CollationLocaleName(c.lcAll, c.lcCollate, c.lang), c.expected);
    }
}

TEST(CollationTest, CompareTextIsCaseInsensitiveInAnyLocale) {
    // Holds for every locale the machine may be set to.
    EXPECT_EQ(CompareText("Melee", "melee"), 0);
    EXPECT_EQ(CompareText("apple", "Banana"), -1);
    EXPECT_EQ(CompareText("Banana", "apple"), 1);
    EXPECT_EQ(CompareText("", ""), 0);
    EXPECT_EQ(CompareText("x", "x "), -1);
    // Runs through every byte value, NUL and those above 0x7F included. Where each stands beside
    // "m" depends on the locale, so only the range of the result is checked.
    for (int i = 0; i < 256; ++i) {
        std::string s(1, static_cast<char>(i));
        int r = CompareText(s, "m");
        EXPECT_TRUE(r == -1 || r == 0 || r == 1) << i;
    }
}
