// Fuzz target of the XML tree's reader and writer.
//
// Every input must parse without a fault (or fail with the list error of a
// text without tokens); small inputs must give the trees and output of the
// plain model of the format; and where the writer's output is meant to read
// back (names of ordinary characters, no "<?xml" in CDATA), writing, reading and writing again
// must give the same tree and the same bytes.
#include "core/Exception.h"
#include "foundation/tavXMLTree.h"
#include "platform/Collation.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"
#include "tests/support/XmlReference.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace diradev;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "xml_fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

bool PlainName(std::string_view n) {
    if (n.empty())
        return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.' || c == ':'))
            return false;
    return true;
}

bool PlainTree(const TtavXMLNode* root) {
    std::vector<const TtavXMLNode*> pending{root};
    while (!pending.empty()) {
        const TtavXMLNode* n = pending.back();
        pending.pop_back();
        if (!PlainName(n->NameView()))
            return false;
        for (size_t i = 0; i < n->AttributeCount(); ++i)
            if (!PlainName(n->Attribute(i)->NameView()))
                return false;
        for (size_t i = 0; i < n->ChildCount(); ++i)
            pending.push_back(n->Child(i));
    }
    return true;
}

// Same names, attributes, values and nesting; the kind counts where there is a value.
std::string SameTree(const TtavXMLNode* a, const TtavXMLNode* b) {
    std::vector<std::pair<const TtavXMLNode*, const TtavXMLNode*>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x->NameView() != y->NameView() || x->ValueText() != y->ValueText() ||
            (!x->ValueText().empty() && x->ValueKind() != y->ValueKind()) ||
            x->AttributeCount() != y->AttributeCount() || x->ChildCount() != y->ChildCount())
            return x->GetName();
        // The reread attributes come in the order the writer sorted them into.
        std::vector<const TtavXMLAttribute*> xs;
        for (size_t i = 0; i < x->AttributeCount(); ++i)
            xs.push_back(x->Attribute(i));
        std::stable_sort(xs.begin(), xs.end(), [](const auto* p, const auto* q) {
            return CompareText(p->NameView(), q->NameView()) < 0;
        });
        for (size_t i = 0; i < xs.size(); ++i)
            if (xs[i]->NameView() != y->Attribute(i)->NameView() ||
                xs[i]->ValueText() != y->Attribute(i)->ValueText())
                return x->GetName() + "@" + xs[i]->GetName();
        for (size_t i = 0; i < x->ChildCount(); ++i)
            pending.emplace_back(x->Child(i), y->Child(i));
    }
    return "";
}

// The file path of the reader (no declaration removal), through a file in a
// scratch folder of this process.
void CheckFilePath(const std::string& text, bool small) {
    static const test::ScratchFolder folder("xml_fuzz");
    static const std::string path = folder / "input.xml";
    test::WriteText(path, text);
    auto tree = std::make_unique<TtavXMLTree>();
    bool failed = false;
    try {
        tree->LoadFromFile(path);
    } catch (const EListError&) {
        failed = true;
    }
    std::remove(path.c_str());
    if (!small)
        return;
    std::unique_ptr<test::xmlref::Node> model;
    try {
        model = test::xmlref::FromFileText(text);
    } catch (const std::out_of_range&) {
    }
    if (failed != !model)
        Fail("file path: list error differs from the model");
    if (model) {
        std::string d = test::xmlref::Diff(*model, *tree);
        if (!d.empty())
            Fail("file path: tree differs from the model:", d);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const bool small = size <= 2048; // the model is quadratic
    CheckFilePath(text, small);
    std::unique_ptr<TtavXMLTree> tree;
    try {
        tree = TtavXMLTree::CreateFromText(text);
    } catch (const EListError&) {
        if (small) {
            try {
                test::xmlref::FromText(text);
                Fail("list error where the model has tokens");
            } catch (const std::out_of_range&) {
            }
        }
        return 0;
    }
    if (small) {
        auto model = test::xmlref::FromText(text);
        std::string d = test::xmlref::Diff(*model, *tree);
        if (!d.empty())
            Fail("tree differs from the model:", d);
        if (tree->FirstChild()) {
            std::string expected;
            test::xmlref::Write(*model->children[0], 0, expected);
            if (tree->FirstChild()->AsXML() != expected)
                Fail("output differs from the model");
        }
    }
    TtavXMLNode* doc = tree->FirstChild();
    if (!doc)
        return 0;
    std::string first = doc->AsXML();
    // Declaration removal would also cut a "<?xml" that a CDATA section holds.
    if (PlainTree(doc) && first.find("<?xml") == std::string::npos) {
        auto again = TtavXMLTree::CreateFromText(first);
        if (!again->FirstChild() || again->ChildCount() != 1)
            Fail("output does not read back as one element");
        std::string d = SameTree(doc, again->FirstChild());
        if (!d.empty())
            Fail("output reads back differently at", d);
        if (again->FirstChild()->AsXML() != first)
            Fail("second write differs");
    }
    // Changing the tree after a parse: removal keeps sibling walks and output sound.
    if (TtavXMLNode* c = doc->FirstChild()) {
        TtavXMLNode* next = c->NextSibling();
        doc->DeleteChild(c);
        if (doc->FirstChild() != next)
            Fail("sibling after deletion");
        doc->AddChild("added")->AddAttribute("n", 1);
        (void)doc->AsXML();
    }
    return 0;
}
