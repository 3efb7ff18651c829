/*
 * Checks the readers that turn decimal text into 32-bit integers. ParseInt tells a number, a
 * number out of range and a text that is none apart; the other functions reduce the same verdict
 * to a bool, a default value or an exception. Fixed tables cover the known edges, and generated
 * texts are compared with a plain second reading of the rule.
 */
#include "core/IntText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

using namespace diradev;

TEST(IntText, TellsNumbersFromTextsAndFromNumbersBeyondThirtyTwoBits) {
    struct Case {
        const char* text;
        TIntText kind;
        // Compared for itNumber rows only; elsewhere the 0 is a filler.
        int32_t value;
    } cases[] = {
        {"0", TIntText::itNumber, 0},
        {"42", TIntText::itNumber, 42},
        {"+7", TIntText::itNumber, 7},
        {"-7", TIntText::itNumber, -7},
        {"  12", TIntText::itNumber, 12},
        {"007", TIntText::itNumber, 7},
        {"2147483647", TIntText::itNumber, INT32_MAX},
        {"-2147483648", TIntText::itNumber, INT32_MIN},
        {"2147483648", TIntText::itOutOfRange, 0},
        {"-2147483649", TIntText::itOutOfRange, 0},
        {"99999999999999999999999", TIntText::itOutOfRange, 0},
        {"", TIntText::itNotANumber, 0},
        {" ", TIntText::itNotANumber, 0},
        {"-", TIntText::itNotANumber, 0},
        {"+-1", TIntText::itNotANumber, 0},
        {"12 ", TIntText::itNotANumber, 0},
        {"1e3", TIntText::itNotANumber, 0},
        {"0x10", TIntText::itNotANumber, 0},
        {"LE", TIntText::itNotANumber, 0},
        {"\t1", TIntText::itNotANumber, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(ParseInt(c.text, v), c.kind) << c.text;
        if (c.kind == TIntText::itNumber) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        EXPECT_EQ(TryStrToInt(c.text, v), c.kind == TIntText::itNumber) << c.text;
        // No row holds -99, so the default cannot be mistaken for a number that was read.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.kind == TIntText::itNumber ? c.value : -99) << c.text;
    }
}

TEST(IntText, StrToIntRaisesTheConversionError) {
    EXPECT_EQ(StrToInt("-15"), -15);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
    // This is 2 to the power of 32, which would wrap to 0 in 32 bits; being out of range raises
    // the same error type as a text without digits.
    EXPECT_THROW(StrToInt("4294967296"), EConvertError);
}

// Short numbers take a quicker road; every text must still read as the rule
// says: blanks, an optional sign, then only digits, within 32 bits.
TEST(IntText, QuickAndGeneralReadingsAgreeWithTheRule) {
    auto rule = [](const std::string& text, int32_t& value) {
        size_t i = text.find_first_not_of(' ');
        if (i == std::string::npos)
            return TIntText::itNotANumber;
        bool negative = text[i] == '-';
        // Skips one sign only: in "+-1" the minus is left over and fails the digit check.
        if (text[i] == '+' || text[i] == '-')
            ++i;
        if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
            return TIntText::itNotANumber;
        // At most 13 pieces of two characters give 26 digits, which a long double holds without
        // overflow. It may round there, but is exact around the 32-bit limits.
        long double magnitude = 0;
        for (; i < text.size(); ++i)
            magnitude = magnitude * 10 + (text[i] - '0');
        long double v = negative ? -magnitude : magnitude;
        // Checked after the sign is applied, as the range is uneven: -2147483648 fits, 2147483648
        // does not.
        if (v < INT32_MIN || v > INT32_MAX)
            return TIntText::itOutOfRange;
        value = static_cast<int32_t>(v);
        return TIntText::itNumber;
    };
    // In ASCII "/" comes just before "0" and ":" just after "9", so a digit test that is off by
    // one is caught.
    const char* const pieces[] = {"0", "1", "9", "5", "00", "99", " ", "-", "+", "x", "/", ":"};
    // A fixed seed and wrapping unsigned arithmetic give the same texts on each run, so a failure
    // can be repeated.
    uint32_t seed = 99;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        seed = seed * 1103515245u + 12345u;
        int n = static_cast<int>((seed >> 16) % 14);
        for (int k = 0; k < n; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Mostly digits, so that long digit runs and the range edges come up.
            uint32_t pick = (seed >> 16) % 40;
            // Picks 0 to 11 take their own piece; 12 to 39 fall on "1", "9", "5" or "00". Pick 14,
            // for example, gives 1 + 2 = 3, which is "5".
            text += pick < std::size(pieces) ? pieces[pick] : pieces[1 + pick % 4];
        }
        // Starting at -1 shows whether TryStrToInt left its output alone on failure.
        int32_t expected = -1, parsed = -1, tried = -1;
        TIntText kind = rule(text, expected);
        ASSERT_EQ(ParseInt(text, parsed), kind) << '"' << text << '"';
        ASSERT_EQ(TryStrToInt(text, tried), kind == TIntText::itNumber) << '"' << text << '"';
        if (kind == TIntText::itNumber) {
            ASSERT_EQ(parsed, expected) << text;
            ASSERT_EQ(tried, expected) << text;
        } else {
            ASSERT_EQ(tried, -1) << "left alone: " << text;
        }
    }
    // Nine digits always fit in 32 bits, ten may not, so these texts lie on both sides of that
    // length, with signs and leading zeros.
    for (const char* edge : {"999999999", "1000000000", "0000000001", "-999999999", "000000000"}) {
        int32_t expected = 0, tried = 0;
        rule(edge, expected);
        EXPECT_TRUE(TryStrToInt(edge, tried)) << edge;
        EXPECT_EQ(tried, expected) << edge;
    }
}
