// Long lists sort by collation keys, short ones by comparing pairs: both give
// the order, and the placing of equal texts, of sorting with the comparison.
#include "foundation/StringList.h"
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace diradev;

namespace {

std::vector<std::string> Items(IStringList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.Count(); ++i)
        out.push_back(list.GetItem(i));
    return out;
}

TEST(StringListSortKeysTest, SortGivesTheOrderOfTheComparisonAtEveryLength) {
    // Case and accent variants, blanks, punctuation and repeats.
    const std::vector<std::string> words = {
        "D001", "d001",    "D010", "F011",    "V001 Lite", "v001 lite", "R042", "\xC9lan", "elan",
        "Elan", "\xE9lan", "Zed",  "zed",     "",          " ",         "-",    "a-b",     "ab",
        "A B",  "\xDF",    "ss",   "\xC6sir", "Aesir",     "x\xFFy",    "10",   "9",       "D001"};
    std::mt19937 rng(13);
    for (int length : {2, 5, 15, 16, 17, 40, 257}) {
        RefPtr<IStringList> sorted = NewStringList();
        RefPtr<IStringList> compared = NewStringList();
        for (int i = 0; i < length; ++i) {
            std::string w = words[rng() % words.size()];
            if (rng() % 3 == 0)
                w += std::to_string(rng() % 20);
            sorted->Add(w);
            compared->Add(w);
        }
        sorted->Sort();
        compared->CustomSort([](IStringList& list, int32_t a, int32_t b) {
            return static_cast<int32_t>(CompareText(list.GetItem(a), list.GetItem(b)));
        });
        EXPECT_EQ(Items(*sorted), Items(*compared)) << length << " entries";
    }
}

TEST(StringListSortKeysTest, EqualTextsGiveEqualKeysAndKeysFollowTheComparison) {
    // No capital I: its lower case differs between locales.
    EXPECT_EQ(CompareTextKey("Lances"), CompareTextKey("lANCES"));
    EXPECT_LT(CompareTextKey("D001"), CompareTextKey("D002"));
    EXPECT_EQ(CompareText("\xE9", "e") < 0, CompareTextKey("\xE9") < CompareTextKey("e"));
    EXPECT_EQ(CompareTextKey(""), CompareTextKey(""));
}

} // namespace
