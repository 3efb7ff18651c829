#include "foundation/IntText.h"

#include <gtest/gtest.h>

using namespace diradev;

TEST(IntText, TellsNumbersFromTextsAndFromNumbersBeyondThirtyTwoBits) {
    struct Case {
        const char* text;
        TIntText kind;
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
    EXPECT_THROW(StrToInt("4294967296"), EConvertError);
}
