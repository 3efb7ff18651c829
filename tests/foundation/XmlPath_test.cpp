// Looking things up in the XML tree: paths, children, siblings, attributes,
// and changing the tree.
#include "XmlFixture.h"
#include "core/Exception.h"
#include "foundation/tavXMLTree.h"

#include <gtest/gtest.h>

using namespace diradev;
using diradev::test::Dump;
using diradev::test::XmlTest;

namespace {

// The name both is an attribute and a child of config, and left is both on form, with different
// values in each place, so a result shows which one the lookup preferred. A test below counts on
// config having exactly three child elements: both, form and empty.
const char* kConfig = "<config stat=\"1\" both=\"attr\">\r\n"
                      "  <both>child</both>\r\n"
                      "  <form name=\"main\" left=\"10\">\r\n"
                      "    <left>20</left>\r\n"
                      "  </form>\r\n"
                      "  <empty/>\r\n"
                      "</config>\r\n";

// Names are followed from the config element downwards. An empty value stands for a path that
// leads nowhere as well as for an element without text, since the lookup gives the same answer for
// both.
struct PathCase {
    std::vector<std::string> names;
    std::string value;
};

TEST_F(XmlTest, GetPathValue) {
    TtavXMLNode* config = Parse(kConfig);
    const PathCase cases[] = {
        {{"form", "name"}, "main"},  // attribute as the last name
        {{"form", "left"}, "20"},    // a child wins over an attribute
        {{"both"}, "child"},         // the same with one name
        {{"stat"}, "1"},             // an attribute of this node
        {{"name", "form"}, ""},      // only the last name may be an attribute
        {{"form", "missing"}, ""},   // missing
        {{"missing", "form"}, ""},   // missing in the middle
        {{"form", "left", "x"}, ""}, // below a leaf
        {{"empty"}, ""},             // an element without value
        {{}, ""},                    // no names: this node's own value
    };
    for (const auto& c : cases)
        EXPECT_EQ(config->GetPathValue(c.names).AsString(), c.value)
            << ::testing::PrintToString(c.names);
    EXPECT_EQ(config->GetPathValue({"form", "name"}).AsString(), "main");
    EXPECT_EQ(config->GetChildValue("both").AsString(), "child");
    EXPECT_EQ(config->GetChildValue("nothing").AsString(), "");
    // A name that is found nowhere yields an empty string value, not an error, so a caller may
    // chain AsString without a check.
    EXPECT_TRUE(config->GetChildValue("nothing").IsString());
    EXPECT_EQ(tree->GetPathValue({"config", "form", "left"}).AsString(), "20");
}

TEST_F(XmlTest, FindForceAndAddChildren) {
    TtavXMLNode* config = Parse(kConfig);
    EXPECT_EQ(config->FindChild("form")->GetChildValue("name").AsString(), "main");
    EXPECT_EQ(config->FindChild("Form"), nullptr); // names compare byte for byte
    TtavXMLNode* form = config->FindChild("form");
    // ForceChild hands back the existing node for a known name and adds one only when the search
    // fails, which takes the count from three to four.
    EXPECT_EQ(config->ForceChild("form"), form);
    TtavXMLNode* added = config->ForceChild("new");
    EXPECT_EQ(added->GetParent(), config);
    EXPECT_EQ(config->ChildCount(), 4u);
    EXPECT_TRUE(added->GetValue().IsEmpty());
    EXPECT_EQ(config->AddChild("v", "x")->ValueText(), "x");
    // With v added there are five children at indexes 0 to 4, so 5 is the first index out of
    // range.
    EXPECT_THROW(config->Child(5), ERangeError);
}

TEST_F(XmlTest, SiblingWalks) {
    TtavXMLNode* l = Parse("<l><a n=\"1\"/><b/><a n=\"2\"/><c/><a n=\"3\"/><b/></l>");
    std::string names;
    for (TtavXMLNode* n = l->FirstChild(); n; n = n->NextSibling())
        names += n->GetName();
    EXPECT_EQ(names, "abacab");
    std::string ns;
    // Each step skips the siblings of another name: from the first a past b to the second, then
    // past c to the third.
    for (TtavXMLNode* n = l->FindChild("a"); n; n = n->NextSiblingSameName())
        ns += n->GetChildValue("n").AsString();
    EXPECT_EQ(ns, "123");
    EXPECT_EQ(l->FindChild("c")->NextSiblingSameName(), nullptr);
    EXPECT_EQ(tree->NextSibling(), nullptr); // no parent
    EXPECT_EQ(l->NextSibling(), nullptr);
}

TEST_F(XmlTest, DeletingChildrenKeepsSiblingWalksRight) {
    TtavXMLNode* l = Parse("<l><a/><b/><c/><d/></l>");
    TtavXMLNode* b = l->FindChild("b");
    // A successful deletion returns the parent. The pointer b must not be used after this, so the
    // checks below look their nodes up afresh.
    EXPECT_EQ(l->DeleteChild(b), l);
    EXPECT_EQ(l->FindChild("a")->NextSibling()->GetName(), "c");
    EXPECT_EQ(l->FindChild("c")->NextSibling()->GetName(), "d");
    l->DeleteChildNamed("a");
    l->DeleteChildNamed("absent");
    EXPECT_EQ(Dump(*l), "l(c d)");
    EXPECT_EQ(l->FirstChild()->NextSibling()->GetName(), "d");
    // Nodes added after deletions take freed places without confusing positions.
    l->AddChild("e");
    l->AddChild("f");
    EXPECT_EQ(Dump(*l), "l(c d e f)");
    EXPECT_EQ(l->FindChild("e")->NextSibling()->GetName(), "f");
}

TEST_F(XmlTest, DeleteChildOfAnotherParentChangesNothing) {
    TtavXMLNode* r = Parse("<r><x><y/></x><z/></r>");
    TtavXMLNode* y = r->FindChild("x")->FindChild("y");
    // y is a grandchild of r. DeleteChild accepts only a direct child of the node it is called on
    // and answers nullptr for the grandchild, for null and for the node itself, without touching
    // the tree.
    EXPECT_EQ(r->DeleteChild(y), nullptr);
    EXPECT_EQ(r->DeleteChild(nullptr), nullptr);
    EXPECT_EQ(r->DeleteChild(r), nullptr);
    EXPECT_EQ(Dump(*r), "r(x(y) z)");
    EXPECT_EQ(y->GetName(), "y"); // still alive
}

TEST_F(XmlTest, ClearChildrenFreesWholeSubtrees) {
    TtavXMLNode* r = Parse("<r><x a=\"1\"><y><z/></y></x><w/></r>");
    r->ClearChildren();
    EXPECT_EQ(r->ChildCount(), 0u);
    EXPECT_EQ(r->FirstChild(), nullptr);
    r->AddChild("again")->AddAttribute("k", "v");
    EXPECT_EQ(r->AsXML(), "<r>\r\n  <again k=\"v\"/>\r\n</r>\r\n");
}

TEST_F(XmlTest, Attributes) {
    TtavXMLNode* a = Parse("<a x=\"1\" y=\"2\"/>");
    EXPECT_EQ(a->FindAttribute("y")->ValueText(), "2");
    EXPECT_EQ(a->FindAttribute("Y"), nullptr);
    EXPECT_EQ(a->ForceAttribute("x"), a->FindAttribute("x"));
    TtavXMLAttribute* z = a->ForceAttribute("z");
    EXPECT_TRUE(z->GetValue().IsEmpty());
    z->SetValue(7);
    EXPECT_EQ(a->GetChildValue("z").AsInteger(), 7);
    // No check for an existing name: the first one is found.
    a->AddAttribute("x", "second");
    EXPECT_EQ(a->AttributeCount(), 4u);
    EXPECT_EQ(a->FindAttribute("x")->ValueText(), "1");
    // A pointer to an attribute stays valid while others are added.
    TtavXMLAttribute* x = a->FindAttribute("x");
    // A thousand additions are enough to make a growing contiguous container move its elements
    // several times, so x would dangle if attributes were stored that way.
    for (int i = 0; i < 1000; ++i)
        a->AddAttribute("n" + std::to_string(i), i);
    EXPECT_EQ(x->ValueText(), "1");
    a->ClearAttributes();
    EXPECT_EQ(a->AttributeCount(), 0u);
    EXPECT_THROW(a->Attribute(0), ERangeError);
}

TEST_F(XmlTest, ValuesAndNames) {
    TtavXMLNode* a = Parse("<a>text</a>");
    a->SetName("renamed");
    EXPECT_EQ(a->GetName(), "renamed");
    a->SetValueKind(vkCData);
    a->SetValue("new");
    EXPECT_EQ(a->ValueKind(), vkCData); // SetValue keeps the kind
    a->SetValue(12);
    EXPECT_TRUE(a->GetValue().IsInteger());
    // The integer 12 equals the string as well as the number: the way a value is held does not
    // enter the comparison.
    EXPECT_EQ(a->GetValue(), TtavXMLValue("12"));
    EXPECT_EQ(a->GetValue(), TtavXMLValue(12));
    EXPECT_FALSE(TtavXMLValue(0).IsEmpty());
    EXPECT_EQ(TtavXMLValue("-17").AsInteger(), -17);
    // The whole text has to be a number that fits 32 bits: a trailing letter, an empty text and
    // 99999999999, which is above 2147483647, all throw instead of giving 0 or a cut value.
    EXPECT_THROW(TtavXMLValue("1x").AsInteger(), EConvertError);
    EXPECT_THROW(TtavXMLValue("").AsInteger(), EConvertError);
    EXPECT_THROW(TtavXMLValue("99999999999").AsInteger(), EConvertError);
    std::string s = a->GetValue();
    EXPECT_EQ(s, "12");
}

} // namespace
