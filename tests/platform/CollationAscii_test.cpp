// ASCII texts are compared as ICU compares their Unicode form, in locales
// whose rules reorder or join Latin letters.
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <unicode/coll.h>
#include <unicode/locid.h>

using namespace diradev;

namespace {

// Folds a result to its direction: 7 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1, so two comparisons
// agree when they point the same way.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(CollationAsciiTest, AsciiTextsOrderAsTheirUnicodeForm) {
    // Holds letters that some locales join or move, such as Czech "ch" and Danish "aa"; the extra
    // a's at the end make "aa" come up more often.
    const char alphabet[] = "aAbBcChHijJkKlLnNoOsStTuUvVwWyYzZ09 -'._,aa";
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (const char* locale : {"", "en_US", "sv_SE", "da_DK", "lt_LT", "cs_CZ", "de_DE"}) {
        TCollator collator(locale);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> reference(icu::Collator::createInstance(
            *locale ? icu::Locale(locale) : icu::Locale::getRoot(), status));
        ASSERT_TRUE(U_SUCCESS(status)) << locale;
        // Secondary strength ignores case but still tells accents apart.
        reference->setStrength(icu::Collator::SECONDARY);
        for (int i = 0; i < 400; ++i) {
            std::string a, b;
            for (size_t n = rng() % 6; n > 0; --n)
                a += alphabet[rng() % (sizeof alphabet - 1)];
            // Every third pair shares a as a prefix, so the difference, if any, lies in the tail.
            b = i % 3 == 0 ? a : "";
            for (size_t n = rng() % 6; n > 0; --n)
                b += alphabet[rng() % (sizeof alphabet - 1)];
            icu::UnicodeString ua(a.c_str(), static_cast<int32_t>(a.size()), "ISO-8859-1");
            icu::UnicodeString ub(b.c_str(), static_cast<int32_t>(b.size()), "ISO-8859-1");
            int expected = reference->compare(ua, ub, status);
            EXPECT_EQ(Sign(collator.Compare(a, b)), Sign(expected))
                << locale << ": \"" << a << "\" \"" << b << "\"";
        }
    }
}

} // namespace
