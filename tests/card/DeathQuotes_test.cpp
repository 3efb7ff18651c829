/*
 * Checks the quotation table entry by entry for count, length, characters the hint can hold and
 * repeats, then probes the indexed lookup at both ends of its range.
 */
#include "card/DeathQuotes.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace diradev;

namespace {

// The death hint wraps a quotation in double quotes and puts it on one line.
bool FitsTheHint(const char* text) {
    for (const char* p = text; *p; ++p) {
        // Where char is signed, bytes from 128 up are negative and would count as control
        // characters; the cast lets accented UTF-8 text pass.
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32 || c == '"')
            return false;
    }
    return true;
}

} // namespace

TEST(DeathQuotes, ThirtySevenDistinctQuotationsWithSpeakers) {
    ASSERT_EQ(DeathQuotes.size(), 37u);
    std::set<std::string> seen;
    for (const TQuote& q : DeathQuotes) {
        // Stops the test on null, since strlen below would read through it.
        ASSERT_NE(q.Quotation, nullptr);
        ASSERT_NE(q.Speaker, nullptr);
        EXPECT_GT(std::strlen(q.Quotation), 10u) << q.Speaker;
        EXPECT_GT(std::strlen(q.Speaker), 0u) << q.Quotation;
        EXPECT_TRUE(FitsTheHint(q.Quotation)) << q.Quotation;
        EXPECT_TRUE(FitsTheHint(q.Speaker)) << q.Speaker;
        // The set holds std::string, so equal texts at different addresses count as repeats.
        EXPECT_TRUE(seen.insert(q.Quotation).second) << "repeated: " << q.Quotation;
    }
}

TEST(DeathQuotes, IndexOutsideTheTableRaises) {
    EXPECT_STREQ(DeathQuote(0).Quotation, DeathQuotes[0].Quotation);
    EXPECT_STREQ(DeathQuote(36).Speaker, DeathQuotes[36].Speaker);
    EXPECT_THROW(DeathQuote(-1), ERangeError);
    EXPECT_THROW(DeathQuote(37), ERangeError);
}
