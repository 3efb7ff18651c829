/*
 * Draws 2000 GUIDs and checks their text form, that the text parses back to the same value, that
 * none repeats, and that their bits vary.
 */
#include "platform/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

using namespace diradev;

TEST(NewGuidTest, GivesDistinctGuidsInTheBracedForm) {
    const std::regex braced("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    std::set<std::string> seen;
    uint32_t orBits = 0;
    uint32_t andBits = ~0u;
    for (int i = 0; i < 2000; ++i) {
        TGUID g = NewGuid();
        std::string text = g.ToString();
        ASSERT_TRUE(std::regex_match(text, braced)) << text;
        EXPECT_EQ(TGUID::Parse(text), g);
        EXPECT_TRUE(seen.insert(text).second) << "repeated " << text;
        // Packs the last four bytes, D4[4] highest, to line up with D1. Were both parts always
        // equal, the XOR would be 0 and orBits would stay 0.
        uint32_t tail = (uint32_t{g.D4[4]} << 24) | (uint32_t{g.D4[5]} << 16) |
                        (uint32_t{g.D4[6]} << 8) | g.D4[7];
        orBits |= g.D1 ^ tail;
        andBits &= g.D1 ^ tail;
    }
    // Every bit position takes both values over many GUIDs.
    EXPECT_EQ(orBits, ~0u);
    EXPECT_EQ(andBits, 0u);
}
