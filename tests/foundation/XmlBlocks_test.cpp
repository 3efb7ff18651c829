// A parsed tree keeps its nodes' lists in blocks of the tree until a change
// gives a list storage of its own. The same edits on a parsed tree and on one
// built node by node must give the same trees, and a new parse over an edited
// tree must leave nothing pointing into the old blocks.
#include "XmlFixture.h"
#include "foundation/tavXMLTree.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace diradev::test {
namespace {

using diradev::TtavXMLNode;
using diradev::TtavXMLTree;

// Every node of the tree in document order.
std::vector<TtavXMLNode*> Nodes(TtavXMLNode* root) {
    std::vector<TtavXMLNode*> out;
    // An explicit stack replaces recursion, so a deep tree costs heap and not call stack. Children
    // are pushed last to first, so the first child is popped next and its whole subtree is listed
    // before its sibling.
    std::vector<TtavXMLNode*> pending{root};
    while (!pending.empty()) {
        TtavXMLNode* n = pending.back();
        pending.pop_back();
        out.push_back(n);
        for (size_t i = n->ChildCount(); i > 0; --i)
            pending.push_back(n->Child(i - 1));
    }
    return out;
}

// The sibling walk agrees with the child list everywhere.
void ExpectSiblingsRight(TtavXMLNode* root) {
    for (TtavXMLNode* n : Nodes(root)) {
        size_t i = 0;
        for (TtavXMLNode* c = n->FirstChild(); c; c = c->NextSibling(), ++i) {
            // Stops a sibling chain that is longer than the child list, or that loops, before
            // Child(i) is asked for an index past the end. The assertion leaves only this
            // function; the calling test carries on.
            ASSERT_LT(i, n->ChildCount());
            EXPECT_EQ(c, n->Child(i));
            EXPECT_EQ(c->GetParent(), n);
        }
        // A chain that ends too early passes every check inside the loop and shows up only here,
        // as a count below ChildCount().
        EXPECT_EQ(i, n->ChildCount());
    }
}

// The same document built with AddChild and AddAttribute only.
std::unique_ptr<TtavXMLTree> BuildByHand(const TtavXMLNode& parsed) {
    auto tree = std::make_unique<TtavXMLTree>();
    struct TStep {
        const TtavXMLNode* from;
        TtavXMLNode* to;
    };
    // Each step pairs a parsed node with its copy, starting with the two roots. The stack visits
    // parents out of document order, but that does no harm: all children of one node are added in
    // a single pass, so their order is kept.
    std::vector<TStep> pending{{&parsed, tree.get()}};
    while (!pending.empty()) {
        TStep s = pending.back();
        pending.pop_back();
        for (size_t i = 0; i < s.from->AttributeCount(); ++i)
            s.to->AddAttribute(s.from->Attribute(i)->NameView(), s.from->Attribute(i)->GetValue());
        for (size_t i = 0; i < s.from->ChildCount(); ++i) {
            const TtavXMLNode* c = s.from->Child(i);
            TtavXMLNode* copy = s.to->AddChild(c->NameView(), c->GetValue());
            pending.push_back({c, copy});
        }
    }
    return tree;
}

// The tests depend on this shape: "a", "d" and "h" are looked up by name, "a" holds two children
// called "b", and the last two elements stay open, so text appended to the string follows an
// unclosed tag.
constexpr const char* Document =
    "<doc v=\"1\"><a x=\"1\" y=\"2\"><b/><c k=\"v\">text</c><b/></a><d/>"
    "<e><f><g z=\"3\"/></f></e><h a=\"1\" b=\"2\" c=\"3\"/><open><deeper>";

TEST(XmlBlocks, EditsOnAParsedTreeMatchTheSameEditsOnABuiltOne) {
    std::unique_ptr<TtavXMLTree> parsed = TtavXMLTree::CreateFromText(Document);
    std::unique_ptr<TtavXMLTree> built = BuildByHand(*parsed);
    // The built tree has no name or value of its own; compare from the document element.
    ASSERT_EQ(Dump(*parsed->FirstChild()), Dump(*built->FirstChild()));

    // A fixed seed makes every run repeat the same edits, so a failing step can be reproduced. The
    // multiplication wraps modulo 2^32 and the upper half is used, as the low bits of such a
    // generator repeat quickly. From 7 the first draw is 52332, which modulo 12 nodes gives index
    // 0.
    uint32_t seed = 7;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        // Taken afresh at every step, since an edit may have deleted nodes that the previous lists
        // point to. Equal positions in the two lists stand for the same node, which is why the
        // sizes must agree before one index serves both.
        std::vector<TtavXMLNode*> p = Nodes(parsed->FirstChild());
        std::vector<TtavXMLNode*> b = Nodes(built->FirstChild());
        ASSERT_EQ(p.size(), b.size());
        const size_t at = next(static_cast<uint32_t>(p.size()));
        const std::string name = "n" + std::to_string(step);
        switch (next(6)) {
        case 0:
            p[at]->AddChild(name, step);
            b[at]->AddChild(name, step);
            break;
        case 1:
            p[at]->AddAttribute(name, "v");
            b[at]->AddAttribute(name, "v");
            break;
        case 2:
            // The guard also keeps next() from dividing by zero. The index is drawn once and used
            // for both trees; a draw per tree would make them diverge.
            if (p[at]->ChildCount() > 0) {
                size_t c = next(static_cast<uint32_t>(p[at]->ChildCount()));
                p[at]->DeleteChild(p[at]->Child(c));
                b[at]->DeleteChild(b[at]->Child(c));
            }
            break;
        case 3:
            if (next(4) == 0) {
                p[at]->ClearAttributes();
                b[at]->ClearAttributes();
            }
            break;
        case 4:
            // Index 0 is the document element, and clearing it would leave almost nothing to edit.
            // The extra one in eight draw keeps large subtrees from vanishing too often.
            if (at != 0 && next(8) == 0) {
                p[at]->ClearChildren();
                b[at]->ClearChildren();
            }
            break;
        default:
            p[at]->SetValue(name);
            b[at]->SetValue(name);
            break;
        }
        // Comparing after every edit stops at the first step that differs and prints its number.
        ASSERT_EQ(Dump(*parsed->FirstChild()), Dump(*built->FirstChild())) << step;
    }
    ExpectSiblingsRight(parsed.get());
    EXPECT_EQ(parsed->FirstChild()->AsXML(), built->FirstChild()->AsXML());
}

TEST(XmlBlocks, ANewParseOverAnEditedTreeStartsClean) {
    const ScratchFolder folder("diradev-xmlblocks");
    std::unique_ptr<TtavXMLTree> tree = TtavXMLTree::CreateFromText(Document);
    for (int round = 0; round < 5; ++round) {
        // Edit lists from the last parse, some still borrowed, some made own.
        TtavXMLNode* doc = tree->FirstChild();
        // The lookups are used unchecked, so the document text must keep these elements. Each
        // round after the first edits the tree that the previous LoadFromFile filled, so doc has
        // to be fetched again.
        doc->FindChild("a")->AddChild("added")->AddAttribute("r", round);
        doc->FindChild("h")->ClearAttributes();
        doc->DeleteChild(doc->FindChild("d"));
        const std::string path = folder / ("r" + std::to_string(round) + ".xml");
        WriteText(path, std::string(Document) + "<round n=\"" + std::to_string(round) + "\"/>");
        tree->LoadFromFile(path);
        ExpectSiblingsRight(tree.get());
        // The round number differs each time, so content left from an earlier parse would show.
        // Dump returns a string, which lets the temporary reference tree go once it has been
        // described.
        EXPECT_EQ(Dump(*tree->FirstChild()),
                  Dump(*TtavXMLTree::CreateFromText(std::string(Document) + "<round n=\"" +
                                                    std::to_string(round) + "\"/>")
                            ->FirstChild()));
    }
}

TEST(XmlBlocks, DeepAndWideDocumentsKeepEveryChild) {
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<n>";
    std::unique_ptr<TtavXMLTree> tree = TtavXMLTree::CreateFromText(deep);
    size_t depth = 0;
    // Depth is counted with a loop because Dump calls itself once per level.
    for (TtavXMLNode* n = tree->FirstChild(); n; n = n->FirstChild())
        ++depth;
    EXPECT_EQ(depth, 20000u);

    std::string wide = "<w>";
    for (int i = 0; i < 20000; ++i)
        wide += "<c i=\"" + std::to_string(i) + "\" j=\"x\"/>";
    // The assignment also destroys the 20000 level tree, after the wide one has been parsed.
    tree = TtavXMLTree::CreateFromText(wide + "</w>");
    TtavXMLNode* w = tree->FirstChild();
    ASSERT_EQ(w->ChildCount(), 20000u);
    // A stride of 997 samples 21 children, from 0 to 19940; the sibling check below visits them
    // all.
    for (size_t i = 0; i < w->ChildCount(); i += 997) {
        EXPECT_EQ(w->Child(i)->GetChildValue("i").AsString(), std::to_string(i));
        EXPECT_EQ(w->Child(i)->AttributeCount(), 2u);
    }
    ExpectSiblingsRight(tree.get());
}

} // namespace
} // namespace diradev::test
