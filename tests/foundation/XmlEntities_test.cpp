// Entity decoding and encoding, CDATA escapes, declaration removal and line
// normalisation: the one-pass forms against the format's replace-all rules.
#include "XmlFixture.h"
#include "foundation/tavXMLTreeInternal.h"
#include "tests/support/XmlReference.h"

#include <gtest/gtest.h>

#include <random>

using namespace diradev;
using namespace diradev::xmldetail;
using diradev::test::XmlTest;

namespace {

// Strings rather than char pointers, so that a case can hold a NUL character.
struct TextCase {
    std::string in, out;
};

TEST(XmlEntities, UnescapeTable) {
    // Only "&amp;" is decoded repeatedly: "&amp;amp;" becomes "&amp;" and then "&". The other
    // entities are not looked for again in its result, so "&amp;lt;" stops at "&lt;". Unknown or
    // unfinished entities stay as they are.
    const TextCase cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"&lt;&gt;&apos;&quot;&quote;", "<>'\"\""},
        {"a&crlf;b", "a\r\nb"},
        {"&amp;", "&"},
        {"&amp;amp;", "&"},
        {"&amp;amp;amp;x", "&x"},
        {"&amp;lt;", "&lt;"},
        {"&&amp;", "&&"},
        {"&amp;&amp;", "&&"},
        {"&lt;amp;", "<amp;"},
        {"&#65;&nbsp;&", "&#65;&nbsp;&"},
        {"&amp", "&amp"},
        {"&quo", "&quo"},
        {"&crlf", "&crlf"},
        {"x&amp;quote;y", "x&quote;y"},
    };
    // Each row also runs through the reference form, so the rules that the random tests compare
    // against are themselves pinned by the table.
    for (const auto& c : cases) {
        EXPECT_EQ(UnescapeText(c.in), c.out) << c.in;
        EXPECT_EQ(test::xmlref::UnescapeText(c.in), c.out) << c.in;
    }
}

TEST(XmlEntities, EscapeTable) {
    // An ampersand is encoded even where it already begins an entity. Only the CR LF pair becomes
    // "&crlf;": in "\r\r\n\n" the middle two characters form the pair and the outer ones stay.
    const TextCase cases[] = {
        {"", ""},
        {"a&b", "a&amp;b"},
        {"&amp;", "&amp;amp;"},
        {"<>'\"", "&lt;&gt;&apos;&quot;"},
        {"a\r\nb", "a&crlf;b"},
        {"\r\r\n\n", "\r&crlf;\n"},
        {"lone\rcr\nlf\ttab", "lone\rcr\nlf\ttab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeText(c.in), c.out) << c.in;
        EXPECT_EQ(test::xmlref::EscapeText(c.in), c.out) << c.in;
    }
}

TEST(XmlEntities, CDataEscapesTable) {
    // The space after the backslash and letter belongs to the escape. A lone CR or LF is not
    // escaped.
    EXPECT_EQ(EscapeCData("a\r\nb\tc\rd\ne"), "a\\n b\\t c\rd\ne");
    // "\\nd" has no space and stays, while in the doubled backslash the first is kept and the
    // second begins an escape.
    EXPECT_EQ(UnescapeCData("a\\n b\\t c\\nd\\\\n "), "a\r\nb\tc\\nd\\\r\n");
    EXPECT_EQ(UnescapeCData("\\n"), "\\n");
}

// Random strings over the characters the rules look at: the one-pass forms
// must equal the replace-all passes exactly.
TEST(XmlEntities, RandomTextsMatchTheReplaceAllRules) {
    // The pieces are fragments on purpose: "&" before "amp;" or "<?x" before "ml" builds a token
    // across a join, which whole tokens alone would rarely test.
    static const char* pieces[] = {"&",  "amp;",    "&amp;", "lt;",   "&lt;", "gt;", "&quot;",
                                   "e;", "&quote;", "apos;", "crlf;", "\r",   "\n",  "\t",
                                   "<",  ">",       "'",     "\"",    "x",    ";",   "\\",
                                   "n ", "t ",      "<?xml", "?>",    "?",    "ml",  "<?x"};
    std::mt19937 rng(777);
    for (int round = 0; round < 50000; ++round) {
        std::string s;
        int n = static_cast<int>(rng() % 16);
        for (int i = 0; i < n; ++i)
            s += pieces[rng() % std::size(pieces)];
        ASSERT_EQ(UnescapeText(s), test::xmlref::UnescapeText(s)) << ::testing::PrintToString(s);
        ASSERT_EQ(EscapeText(s), test::xmlref::EscapeText(s)) << ::testing::PrintToString(s);
        ASSERT_EQ(EscapeCData(s), test::xmlref::EscapeCData(s)) << ::testing::PrintToString(s);
        ASSERT_EQ(UnescapeCData(s), test::xmlref::UnescapeCData(s)) << ::testing::PrintToString(s);
        ASSERT_EQ(RemoveDeclarations(s), test::xmlref::RemoveDeclarations(s))
            << ::testing::PrintToString(s);
        ASSERT_EQ(NormalizeSpace(s), test::xmlref::NormalizeSpace(s))
            << ::testing::PrintToString(s);
        std::string z = s;
        // About a quarter of the texts get a NUL, for NormalizeLines only. The + 1 allows
        // insertion at the end and avoids a modulo by zero when the text is empty.
        if (rng() % 4 == 0)
            z.insert(rng() % (z.size() + 1), 1, '\0');
        ASSERT_EQ(NormalizeLines(z), test::xmlref::NormalizeLines(z))
            << ::testing::PrintToString(z);
    }
}

// Texts that already end every line with CR LF are kept as they are; one
// stray CR or LF anywhere, also across the 16-byte steps of the check, makes
// them normalised.
TEST(XmlEntities, LineCheckFindsEveryStrayLineEnd) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 3000; ++round) {
        std::string s;
        // At least one line, so the text is never empty and the modulo by t.size() below is valid.
        // Lengths from 0 to 39 move the line ends across all offsets of a 16-byte step.
        int lines = static_cast<int>(rng() % 12) + 1;
        for (int i = 0; i < lines; ++i)
            s += std::string(rng() % 40, static_cast<char>('a' + i % 26)) + "\r\n";
        ASSERT_EQ(NormalizeLines(s), s);
        std::string t = s;
        size_t at = rng() % t.size();
        // A change may leave the text valid, as when a letter is erased, or break a pair, as when
        // its CR is erased. The expected result is therefore taken from the reference form.
        switch (rng() % 4) {
        case 0:
            t.insert(at, 1, '\r');
            break;
        case 1:
            t.insert(at, 1, '\n');
            break;
        case 2:
            t.erase(at, 1);
            break;
        default:
            t[at] = t[at] == '\r' ? '\n' : t[at] == '\n' ? '\r' : 'x';
            break;
        }
        ASSERT_EQ(NormalizeLines(t), test::xmlref::NormalizeLines(t))
            << ::testing::PrintToString(t);
    }
}

TEST(XmlEntities, DeclarationRemovalTable) {
    // The match is case-sensitive and needs an end mark. A "?>" ahead of the first "<?xml" leaves
    // the whole text unchanged.
    const TextCase cases[] = {
        {"<?xml version=\"1.0\"?><a/>", "<a/>"},
        {"<?xml a?><?xml b?>x", "x"},
        {"x<?xml a?>y", "xy"},
        {"?><?xml a?>", "?><?xml a?>"},
        {"<?xml no end", "<?xml no end"},
        // Removing one declaration can join the pieces of the next.
        {"<?x<?xml a?>ml b?>c", "c"},
        {"<?XML a?>", "<?XML a?>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveDeclarations(c.in), c.out) << c.in;
        EXPECT_EQ(test::xmlref::RemoveDeclarations(c.in), c.out) << c.in;
    }
}

TEST(XmlEntities, LineNormalisationTable) {
    // A lone CR or LF becomes CR LF, and a missing final line end is added except to empty text. A
    // NUL ends the text, so "ab\0cd" gives "ab\r\n"; those rows pass a length because the
    // constructor would otherwise stop at the NUL.
    const TextCase cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"\r\n", "\r\n"},
        {std::string("ab\0cd", 5), "ab\r\n"},
        {std::string("\0x", 2), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeLines(c.in), c.out) << ::testing::PrintToString(c.in);
}

// ---- Large values: results, not time ----

TEST_F(XmlTest, MegabyteOfAmpEntitiesInAnAttributeAndAText) {
    std::string amps;
    for (int i = 0; i < 200000; ++i)
        amps += "&amp;";
    ASSERT_EQ(amps.size(), 1000000u);
    // Every decoded "&" is followed by another "&" and not by "amp;", so nothing collapses and all
    // 200000 remain. The node belongs to the fixture's tree and lasts until the next Parse.
    TtavXMLNode* a = Parse("<a v=\"" + amps + "\">" + amps + "</a>");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ValueText(), std::string(200000, '&'));
    EXPECT_EQ(a->GetChildValue("v").AsString(), std::string(200000, '&'));
    // Written back, each "&" is one "&amp;" again.
    std::string xml = a->AsXML();
    EXPECT_EQ(xml, "<a v=\"" + amps + "\">" + amps + "</a>\r\n");
}

TEST_F(XmlTest, LongChainOfAmpCollapsesToOneAmpersand) {
    // Each decoded "&" joins the next "amp;" into a new entity, so 1000001 characters shrink to
    // one.
    std::string chain = "&";
    for (int i = 0; i < 250000; ++i)
        chain += "amp;";
    EXPECT_EQ(Parse("<a>" + chain + "</a>")->ValueText(), "&");
}

} // namespace
