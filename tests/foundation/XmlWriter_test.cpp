// The writer of the XML tree: layout, attribute order, escaping, CDATA,
// integer values, and reading back its own output.
#include "XmlFixture.h"
#include "foundation/tavXMLTree.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

using namespace diradev;
using diradev::test::Dump;
using diradev::test::XmlTest;

namespace {

// Starts each test from an empty tree, so nodes are built by calls and the reader plays no part
// until a test uses Parse or CreateFromText.
class XmlWriterTest : public XmlTest {
  protected:
    void SetUp() override { tree = std::make_unique<TtavXMLTree>(); }
    TtavXMLNode* Doc(const char* name = "doc") { return tree->AddChild(name); }
};

TEST_F(XmlWriterTest, Layout) {
    TtavXMLNode* doc = Doc();
    doc->AddChild("empty");
    doc->AddChild("tip", "some text");
    TtavXMLNode* list = doc->AddChild("list", "heading");
    list->AddChild("item")->AddAttribute("n", "1");
    // A value stands on the tag's line when the element has no children and on an indented line of
    // its own when it has some.
    EXPECT_EQ(doc->AsXML(), "<doc>\r\n"
                            "  <empty/>\r\n"
                            "  <tip>some text</tip>\r\n"
                            "  <list>\r\n"
                            "    heading\r\n"
                            "    <item n=\"1\"/>\r\n"
                            "  </list>\r\n"
                            "</doc>\r\n");
    // An inner node is written at depth 0.
    EXPECT_EQ(list->AsXML(), "<list>\r\n  heading\r\n  <item n=\"1\"/>\r\n</list>\r\n");
}

TEST_F(XmlWriterTest, AttributesAreSortedIgnoringCase) {
    TtavXMLNode* a = Doc("a");
    // Characters compare one by one after folding case: 1 is below 2, which puts b10 before b2,
    // and digits are below letters, which puts both before Beta.
    for (const char* n : {"zeta", "Beta", "alpha", "Gamma", "b2", "b10"})
        a->AddAttribute(n, "v");
    EXPECT_EQ(a->AsXML(),
              "<a alpha=\"v\" b10=\"v\" b2=\"v\" Beta=\"v\" Gamma=\"v\" zeta=\"v\"/>\r\n");
    // Sorting is for writing only: the node keeps the order of adding.
    EXPECT_EQ(a->Attribute(0)->GetName(), "zeta");
}

TEST_F(XmlWriterTest, EscapesAttributeValuesAndText) {
    TtavXMLNode* a = Doc("a");
    a->AddAttribute("v", "'\"<>&\r\nend");
    // Only CR LF as a pair turns into &crlf;. A TAB, a lone CR and a lone LF are written as they
    // are, and in text the reader turns those into blanks, so this value would not read back
    // unchanged.
    a->SetValue("x<y & \"z\"\r\n\ttab\rcr\nlf");
    EXPECT_EQ(a->AsXML(),
              "<a v=\"&apos;&quot;&lt;&gt;&amp;&crlf;end\">x&lt;y &amp; &quot;z&quot;&crlf;"
              "\ttab\rcr\nlf</a>\r\n");
    TtavXMLNode* back = Parse(a->AsXML());
    EXPECT_EQ(back->GetChildValue("v").AsString(), "'\"<>&\r\nend");
}

TEST_F(XmlWriterTest, IntegerValuesAreWrittenInDecimal) {
    TtavXMLNode* a = Doc("a");
    // The lowest 32-bit integer is written as a difference because 2147483648 does not fit an int.
    a->AddAttribute("neg", -2147483647 - 1);
    a->AddAttribute("pos", 42);
    a->AddChild("n", 0);
    EXPECT_EQ(a->AsXML(), "<a neg=\"-2147483648\" pos=\"42\">\r\n  <n>0</n>\r\n</a>\r\n");
    EXPECT_TRUE(a->FindAttribute("pos")->GetValue().IsInteger());
    EXPECT_EQ(a->FindAttribute("pos")->GetValue().AsInteger(), 42);
}

TEST_F(XmlWriterTest, CData) {
    TtavXMLNode* a = Doc("a");
    // In memory a CDATA line break is a backslash, n and a blank, and a TAB is a backslash, t and
    // a blank. Writing turns them into real characters and reading turns them back; markup
    // characters pass unescaped.
    a->SetValue("line\\n two\\t x<&>");
    a->SetValueKind(vkCData);
    EXPECT_EQ(a->AsXML(), "<a>  <![CDATA[line\r\ntwo\tx<&>]]>\r\n</a>\r\n");
    a->AddChild("b");
    EXPECT_EQ(a->AsXML(), "<a>\r\n  <![CDATA[line\r\ntwo\tx<&>]]>\r\n  <b/>\r\n</a>\r\n");
    TtavXMLNode* back = Parse(a->AsXML());
    EXPECT_EQ(back->ValueKind(), vkCData);
    EXPECT_EQ(back->ValueText(), "line\\n two\\t x<&>");
}

TEST_F(XmlWriterTest, EmptyValueOfEitherKindSelfCloses) {
    TtavXMLNode* a = Doc("a");
    a->SetValueKind(vkCData);
    // An empty value is not written as CDATA, so its kind does not survive a round trip.
    EXPECT_EQ(a->AsXML(), "<a/>\r\n");
}

// The writer's own output reads back to the same structure and writes again
// to the same bytes.
TEST_F(XmlWriterTest, OutputReadsBackAndWritesTheSameBytes) {
    TtavXMLNode* doc = Doc("figures");
    for (int f = 0; f < 3; ++f) {
        TtavXMLNode* fig = doc->AddChild("fig");
        fig->AddAttribute("name", "Fig \"" + std::to_string(f) + "\" <one> & 'two'");
        // name, Number, text is already the writer's order when case is ignored. The dump shows
        // attributes in stored order, so adding them in another order would make the dumps below
        // differ although the output is right.
        fig->AddAttribute("Number", f);
        fig->AddAttribute("text", "first line\r\nsecond line");
        fig->AddChild("tip", "a tip with > and <");
        TtavXMLNode* flavour = fig->AddChild("flavour", "raw\\n text & <tags>");
        flavour->SetValueKind(vkCData);
        for (int s = 0; s < 2; ++s)
            fig->AddChild("stats")->AddAttribute("v", s);
    }
    std::string first = doc->AsXML();
    auto back = TtavXMLTree::CreateFromText(first);
    ASSERT_NE(back->FirstChild(), nullptr);
    // Integers read back as their text.
    EXPECT_EQ(Dump(*back->FirstChild()), Dump(*doc));
    EXPECT_EQ(back->FirstChild()->AsXML(), first);
}

TEST_F(XmlWriterTest, DeepNestingIsWrittenWithoutRecursion) {
    // The expected text grows with the square of the depth: 3000 levels already need about 18
    // million blanks of indentation.
    const int depth = 3000;
    TtavXMLNode* n = Doc("e");
    for (int i = 1; i < depth; ++i)
        n = n->AddChild("e");
    n->SetValue("v");
    std::string expected;
    for (int i = 0; i < depth - 1; ++i)
        expected += std::string(2 * static_cast<size_t>(i), ' ') + "<e>\r\n";
    expected += std::string(2 * (depth - 1), ' ') + "<e>v</e>\r\n";
    for (int i = depth - 2; i >= 0; --i)
        expected += std::string(2 * static_cast<size_t>(i), ' ') + "</e>\r\n";
    EXPECT_EQ(tree->FirstChild()->AsXML(), expected);
}

// The figure data file is written in the writer's layout, so it reads and
// writes back byte for byte.
TEST(XmlDataFile, FigureDataFileWritesBackByteForByte) {
    std::string path = std::string(DIRADEV_SOURCE_DIR) + "/resources/DEREDURUVO.xml";
    const std::string text = test::ReadText(path);
    if (text.empty())
        GTEST_SKIP() << "no " << path;
    auto tree = TtavXMLTree::CreateFromText(text);
    ASSERT_NE(tree->FirstChild(), nullptr);
    // Equality needs the file to consist of one element alone: AsXML on the first child writes no
    // declaration and no text of the tree itself.
    EXPECT_EQ(tree->FirstChild()->AsXML(), text);
    EXPECT_GT(tree->FirstChild()->ChildCount(), 0u);
}

} // namespace
