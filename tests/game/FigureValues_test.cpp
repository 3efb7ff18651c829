/*
 * Checks the table that maps names to slots, the walk that hands an element's values to a callback
 * by slot, and the memo that keeps a function's results by text.
 */
#include "game/FigureValues.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace diradev;

TEST(ValueNames, FindsEveryNameAndNothingElse) {
    TValueNames names;
    for (int i = 0; i < 300; ++i)
        names.Add("name" + std::to_string(i), i);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(names.Find("name" + std::to_string(i)), i);
    EXPECT_EQ(names.Find("name300"), -1);
    EXPECT_EQ(names.Find(""), -1);
    EXPECT_EQ(names.Find("NAME1"), -1);
    EXPECT_EQ(names.SlotCount(), 300);
    // Adding a known name again replaces its slot, so name7 goes from 7 to 1000.
    names.Add("name7", 1000);
    EXPECT_EQ(names.Find("name7"), 1000);
    EXPECT_EQ(TValueNames().Find("x"), -1);
}

TEST(VisitValues, AChildWinsOverAnAttributeAndTheFirstOfANameWins) {
    auto tree = TtavXMLTree::CreateFromText(
        R"(<e a="attr" b="1" b="2" c="x"><a>child</a><a>second</a><d></d><zz>no</zz></e>)");
    TValueNames names;
    names.Add("a", 0);
    names.Add("b", 1);
    names.Add("c", 2);
    names.Add("d", 3);
    names.Add("e", 4);
    std::map<int, std::string> seen;
    int calls = 0;
    VisitValues<5>(tree->FirstChild(), names, [&](int slot, const std::string& value) {
        ++calls;
        seen[slot] = value;
    });
    // Four calls for five slots: a, b, c and d report once each, and the empty d still counts as a
    // value. zz has no slot, and e is merely the element's own tag, so slot 4 stays unseen.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(seen[0], "child");
    EXPECT_EQ(seen[1], "1");
    EXPECT_EQ(seen[2], "x");
    EXPECT_EQ(seen[3], "");
    EXPECT_EQ(seen.count(4), 0u);
}

TEST(TextMemo, AnswersAsTheFunctionDoes) {
    TTextMemo<int> memo;
    int computed = 0;
    auto length = [&](const std::string& s) {
        ++computed;
        return static_cast<int>(s.size());
    };
    EXPECT_EQ(memo.Get("abc", length), 3);
    EXPECT_EQ(memo.Get("abc", length), 3);
    EXPECT_EQ(computed, 1);
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ(memo.Get(std::to_string(i), length), static_cast<int>(std::to_string(i).size()));
    // After 5000 other texts the answer must still be 3, whether it was kept or computed anew.
    EXPECT_EQ(memo.Get("abc", length), 3);
}
