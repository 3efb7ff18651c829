#include "platform/Windows1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace diradev;

TEST(Windows1252Test, BytesMapToTheirCodePoints) {
    struct Case {
        unsigned char byte;
        char32_t cp;
    };
    const std::vector<Case> cases = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x85, 0x2026}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x91, 0x2018}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xC4, 0x00C4}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(Windows1252ToCodePoint(c.byte), c.cp);
        EXPECT_EQ(CodePointToWindows1252(c.cp), c.byte);
    }
    for (char32_t cp : {0x0100u, 0x03A9u, 0x20ADu, 0xFFFDu, 0x1F600u})
        EXPECT_EQ(CodePointToWindows1252(cp), -1) << static_cast<uint32_t>(cp);
}

TEST(Windows1252Test, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    std::u16string utf16 = Windows1252ToUtf16(all);
    ASSERT_EQ(utf16.size(), 256u);
    EXPECT_EQ(Utf16ToWindows1252(utf16), all);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252Test, Utf8EncodingOfTheHighBytes) {
    EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(Windows1252ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Windows1252ToUtf8("\x9F"), "\xC5\xB8");
    EXPECT_EQ(Windows1252ToUtf16("\x93x\x94"), u"\u201Cx\u201D");
}

TEST(Windows1252Test, WhatHasNoByteBecomesAQuestionMark) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"\xE2\x82\xAC 5", "\x80 5"},
        {"\xCE\xA9", "?"},           // Ω
        {"\xF0\x9F\x98\x80!", "?!"}, // a character beyond the BMP
        {"a\x80"
         "b",
         "a?b"},                   // stray continuation byte
        {"\xE2\x82", "?"},         // truncated at the end
        {"\xE2\x82x", "?x"},       // truncated in the middle
        {"\xC0\x80", "??"},        // impossible lead byte
        {"\xE0\x80\x80", "?"},     // overlong
        {"\xED\xA0\x80", "?"},     // encoded surrogate
        {"\xF4\x90\x80\x80", "?"}, // beyond U+10FFFF
        {"\xFF", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected);
    }
    EXPECT_EQ(Utf16ToWindows1252(u"\u03A9\u20AC"), "?\x80");
    EXPECT_EQ(Utf16ToWindows1252(std::u16string(1, char16_t(0xD800)) + u"a"), "?a");
    EXPECT_EQ(Utf16ToWindows1252(u"\U0001F600"), "?");
    EXPECT_EQ(Utf16ToWindows1252(std::u16string(1, char16_t(0xDC00))), "?");
}
