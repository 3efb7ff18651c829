// The reader of the XML tree: tokenizer, builder and tag parser, malformed
// input, files, and large documents.
#include "XmlFixture.h"
#include "core/Exception.h"
#include "foundation/tavXMLTree.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"
#include "tests/support/XmlReference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace diradev;
using diradev::test::Dump;
using diradev::test::XmlTest;

namespace {

// One input and the tree it must give. text is a std::string because one case holds a byte 0,
// which a C string could not carry. In tree, braces hold attributes, parentheses hold children, =
// introduces a value, and cd before a quoted value marks CDATA.
struct ReadCase {
    const char* title;
    std::string text;
    std::string tree; // Dump of the tree itself
};

// Expected trees are written out by hand; each case is also checked against
// the plain model of the format.
const ReadCase kReadCases[] = {
    {"attribute value with > and blanks around =", "<a b = \"x>y\" c=\"2\"/>",
     "root(a{b=x>y,c=2})"},
    {"unquoted value takes the next quoted string", "<a b=1 c=\"2\"/>", "root(a{b=2})"},
    {"lower-case CDATA keeps its blanks", "<a><![cdata[  x  y ]]></a>", "root(a=cd\"  x  y \")"},
    {"later text replaces earlier text", "<a>x<b/>y</a>", "root(a=\"y\"(b))"},
    {"comment becomes an element holding the rest", "<!-- note --><a/>", "root(!--(a))"},
    {"text is trimmed and its breaks become blanks", "<a>\r\n  one\ttwo\r\nthree  \r\n</a>",
     "root(a=\"one two three\")"},
    {"lone CR and LF are line ends", "<a>x\ry\nz</a>", "root(a=\"x y z\")"},
    {"line break inside a tag becomes a blank", "<a\r\nb=\"x\r\ny\"\tc=\"1\"/>",
     "root(a{b=x y,c=1})"},
    {"unclosed elements close at the end", "<a><b>", "root(a(b))"},
    {"closing tag closes whatever is open", "<a><b></a><c/>", "root(a(b c))"},
    {"closing tag at the top level is ignored", "</x><a/></y><b/>", "root(a b)"},
    {"text outside elements is the tree's value", "hello<a/>", "root=\"hello\"(a)"},
    {"tag without > is text", "<a/><b c", "root=\"b c\"(a)"},
    {"unbalanced quote swallows up to a balanced >", "<a b=\"1><c/>", "root=\"a b=\"1>\"(c)"},
    {"quote balance counts from each <", "<a x=\"><b y=\"1\"/><c/>", "root=\"a x=\">\"(b{y=1} c)"},
    {"empty tag is skipped", "<><a/>< >", "root(a)"},
    {"empty CDATA", "<a><![CDATA[]]></a>", "root(a=cd\"\")"},
    {"unclosed CDATA takes the rest", "<a><![CDATA[x<y", "root(a=cd\"x<y\\n \")"},
    {"CDATA line breaks and TABs are escaped", "<a><![CDATA[x\r\n\ty]]></a>",
     "root(a=cd\"x\\n \\t y\")"},
    {"a byte 0 ends the text", std::string("<a/>\0<b/>", 9), "root(a)"},
    {"declaration is removed", "<?xml version=\"1.0\"?>\r\n<a/>", "root(a)"},
    {"every leading declaration is removed", "<?xml a?><?xml b?><a/>", "root(a)"},
    {"declaration after ?> stays", "?><?xml v=\"1\"?><a/>", "root=\"?>\"(?xml{v=1}(a))"},
    {"names end at the first blank", "<a  b  =  \"1\"   c=\"2\" />", "root(a{b=1,c=2})"},
    {"attributes need no blank between them", "<a b=\"1\"c=\"2\"/>", "root(a{b=1,c=2})"},
    {"trailing junk after the last attribute", "<a b=\"1\" c d/>", "root(a{b=1})"},
    {"attribute name with blanks", "<a x y=\"1\"/>", "root(a{x y=1})"},
    {"empty attribute name", "<a =\"1\"/>", "root(a{=1})"},
    {"single quotes do not delimit", "<a b='1' c=\"2\"/>", "root(a{b=2})"},
    {"empty element name without blank", "<br/>", "root(br)"},
    {"blank-only empty tag is named /", "< />", "root(/)"},
    {"entities in attributes", "<a b=\"&lt;&gt;&apos;&quot;&quote;&amp;&#65;&foo;\"/>",
     "root(a{b=<>'\"\"&&#65;&foo;})"},
    {"&amp;amp; reads as one &", "<a>&amp;amp;amp;</a>", "root(a=\"&\")"},
    {"&amp;lt; reads as &lt;", "<a>&amp;lt;</a>", "root(a=\"&lt;\")"},
    {"processing instruction is an opening tag", "<a><?pi x?><b/></a>", "root(a(?pi(b)))"},
    {"case of names is kept", "<A><a/></A>", "root(A(a))"},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ReadCase; a failing case then shows its title.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.title;
}

class ReadCaseTest : public XmlTest, public ::testing::WithParamInterface<ReadCase> {};

// The tree is compared twice: with the hand-written dump, and with the model built from the same
// text, where an empty Diff means no difference. A mistake shared by reader and model would still
// show in the first check.
TEST_P(ReadCaseTest, BuildsTheExpectedTree) {
    const ReadCase& c = GetParam();
    Parse(c.text);
    EXPECT_EQ(Dump(*tree), c.tree);
    auto model = test::xmlref::FromText(c.text);
    EXPECT_EQ(test::xmlref::Diff(*model, *tree), "");
}

// Generated test names may hold only letters, digits and underscores, so the index is used and not
// the title. Inserting a case in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, ReadCaseTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Each text leaves nothing to build from: it is empty, holds only blanks, a declaration that is
// removed or an empty tag that is skipped, or begins with a byte 0 that ends the text. The length
// 5 is needed there because construction from a bare literal would stop at that byte.
TEST_F(XmlTest, TextWithoutTokensFailsWithListIndexError) {
    for (std::string text : {std::string(), std::string(" \r\n\t "), std::string("<?xml?>"),
                             std::string("<>"), std::string("\0<a/>", 5)}) {
        try {
            TtavXMLTree::CreateFromText(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), "List index out of bounds (0)");
        }
    }
}

TEST_F(XmlTest, ParseNamesTheTreeRootAndKeepsNodesLinked) {
    TtavXMLNode* a = Parse("<a><b/><c/></a>");
    EXPECT_EQ(tree->GetName(), "root");
    EXPECT_EQ(tree->GetParent(), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetParent(), tree.get());
    EXPECT_EQ(a->FirstChild()->GetParent(), a);
    EXPECT_EQ(a->FirstChild()->GetTree(), tree.get());
    EXPECT_EQ(a->ValueKind(), vkText);
    EXPECT_TRUE(a->GetValue().IsString());
    EXPECT_TRUE(a->GetValue().IsEmpty());
}

// Random texts made of the pieces that matter to the reader, compared with the
// plain model: the fast paths must give the same trees and the same errors.
TEST(XmlReaderModel, RandomTextsMatchThePlainModel) {
    // Whole markers stand beside their fragments, so that joining can form or spoil them: &
    // followed by lt; makes an entity, while a lone quote unbalances the tags around it.
    static const char* pieces[] = {"<",   ">",    "/",    "\"",          "=",    " ",     "a",
                                   "b",   "&",    "amp;", "&amp;",       "&lt;", "lt;",   "&crlf;",
                                   "\r",  "\n",   "\t",   "<![CDATA[",   "]]>",  "<?xml", "?>",
                                   "<a>", "</a>", "<b/>", "<c d=\"1\">", "'",    "!",     "x y"};
    // A fixed seed gives the same texts in every run, so a reported failure can be repeated.
    std::mt19937 rng(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % std::size(pieces)];
        // About one text in ten gets a byte 0 at a random place; size + 1 allows the very end too
        // and keeps the modulus above zero for an empty text.
        if (rng() % 10 == 0)
            text.insert(rng() % (text.size() + 1), 1, '\0');
        // A pointer left null records a refusal. Model and reader refuse with different exception
        // types; an exception of another type escapes and fails the test.
        std::unique_ptr<test::xmlref::Node> model;
        try {
            model = test::xmlref::FromText(text);
        } catch (const std::out_of_range&) {
        }
        std::unique_ptr<TtavXMLTree> t;
        try {
            t = TtavXMLTree::CreateFromText(text);
        } catch (const EListError&) {
        }
        ASSERT_EQ(!model, !t) << "text: " << ::testing::PrintToString(text);
        if (!model)
            continue;
        ASSERT_EQ(test::xmlref::Diff(*model, *t), "") << "text: " << ::testing::PrintToString(text);
        // Text outside elements can give a tree without children, so there may be nothing to
        // write. The Diff above has matched both trees, so the model has a children[0] whenever
        // the tree has a first child.
        if (t->FirstChild()) {
            std::string expected;
            test::xmlref::Write(*model->children[0], 0, expected);
            ASSERT_EQ(t->FirstChild()->AsXML(), expected)
                << "text: " << ::testing::PrintToString(text);
        }
    }
}

// ---- Files ----

class XmlFileTest : public XmlTest {
  protected:
    std::string Write(const std::string& name, const std::string& content) {
        std::string path = dir / name;
        test::WriteText(path, content);
        return path;
    }
    test::ScratchFolder dir{"xmltree"};
};

// Loading from a file does not strip the declaration. It acts as an opening tag that nothing
// closes, so doc ends up as its child. Code that wants the document element of such a file has to
// step past it, while CreateFromText removes it first.
TEST_F(XmlFileTest, LoadFromFileKeepsTheDeclarationAsAnElement) {
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<doc><a/></doc>\r\n";
    std::string path = Write("d.xml", text);
    auto t = TtavXMLTree::CreateFromFile(path);
    EXPECT_EQ(Dump(*t), "root(?xml{version=1.0,encoding=windows-1252}(doc(a)))");
    EXPECT_EQ(test::xmlref::Diff(*test::xmlref::FromFileText(text), *t), "");
    EXPECT_EQ(Dump(*TtavXMLTree::CreateFromText(text)), "root(doc(a))");
}

TEST_F(XmlFileTest, LoadFromFileReplacesTheContent) {
    Parse("<old x=\"1\"><kid/></old>");
    tree->AddAttribute("stale", "1");
    tree->LoadFromFile(Write("n.xml", "<new>v</new>"));
    EXPECT_EQ(Dump(*tree), "root(new=\"v\")");
}

// The failure has to come before the old content is dropped, so that a caller can go on with the
// tree it had.
TEST_F(XmlFileTest, MissingFileFailsAndLeavesTheTreeAsItWas) {
    Parse("<keep a=\"1\"/>");
    std::string missing = dir / "missing.xml";
    try {
        tree->LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + missing);
    }
    EXPECT_EQ(Dump(*tree), "root(keep{a=1})");
    EXPECT_THROW(TtavXMLTree::CreateFromFile(missing), EFileError);
}

TEST_F(XmlFileTest, EmptyFileFailsWithListIndexError) {
    EXPECT_THROW(TtavXMLTree::CreateFromFile(Write("e.xml", "")), EListError);
}

TEST_F(XmlFileTest, TreeValueSurvivesAReparse) {
    Parse("outside<a/>");
    tree->LoadFromFile(Write("b.xml", "<b/>"));
    // The old value was read from the old text; it must still be readable.
    EXPECT_EQ(tree->ValueText(), "outside");
    // The new file has no text outside its element, so nothing replaces the old value; only the
    // children are new.
    EXPECT_EQ(Dump(*tree), "root=\"outside\"(b)");
}

// ---- Large documents: results, not time ----

TEST_F(XmlTest, HundredThousandSiblings) {
    std::string text = "<list>";
    for (int i = 0; i < 100000; ++i)
        text += "<item n=\"" + std::to_string(i) + "\"/>\r\n";
    text += "</list>";
    TtavXMLNode* list = Parse(text);
    ASSERT_EQ(list->ChildCount(), 100000u);
    int count = 0;
    // If NextSibling searched the parent's list for the node at each step, this walk would take
    // about 100000 * 100000 / 2, or five billion, comparisons.
    for (TtavXMLNode* n = list->FirstChild(); n; n = n->NextSibling()) {
        ASSERT_EQ(n->GetChildValue("n").AsString(), std::to_string(count));
        ++count;
    }
    EXPECT_EQ(count, 100000);
    int same = 0;
    for (TtavXMLNode* n = list->FirstChild(); n; n = n->NextSiblingSameName())
        ++same;
    EXPECT_EQ(same, 100000);
}

TEST_F(XmlTest, HundredThousandNestedElementsParseAndFree) {
    // Deep enough that one stack frame per level could exhaust the stack in parsing or freeing.
    const int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    text += "deep";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    TtavXMLNode* n = Parse(text);
    int levels = 0;
    while (n->FirstChild()) {
        n = n->FirstChild();
        ++levels;
    }
    EXPECT_EQ(levels, depth - 1);
    EXPECT_EQ(n->ValueText(), "deep");
    // Freeing a deep subtree, then the tree, must not recurse.
    tree->FirstChild()->FirstChild()->ClearChildren();
    EXPECT_EQ(tree->FirstChild()->FirstChild()->ChildCount(), 0u);
    // The tree above was already cut below its second level, so a fresh one is parsed and freed at
    // full depth.
    tree = TtavXMLTree::CreateFromText(text);
    tree.reset();
}

TEST_F(XmlTest, UnclosedNestingAndManyOpenQuotesStayLinear) {
    // Each "<" here has no end; a rescan of the rest per "<" would never finish.
    std::string text = "<a b=\"" + std::string(200000, '<') + "\"/>" + std::string(200000, '<');
    Parse(text);
    // The brackets in quotes belong to the value of b, and the run behind the tag never meets a
    // closing bracket, so a is the only element.
    EXPECT_EQ(tree->ChildCount(), 1u);
    std::string opens(300000, '<');
    // Every third character becomes a quote, giving 100000 quotes among 200000 opening brackets,
    // so the quote balance changes again and again along the text.
    for (int i = 0; i < 300000; i += 3)
        opens[static_cast<size_t>(i)] = '"';
    tree = TtavXMLTree::CreateFromText(opens + ">");
    // The exact result does not matter here, only that reading ends and leaves an element or some
    // text.
    EXPECT_GE(tree->ChildCount() + tree->ValueText().size(), 1u);
}

} // namespace
