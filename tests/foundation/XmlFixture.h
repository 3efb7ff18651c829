// A fixture for the XML tree tests: parses its input and describes trees in a
// compact form that a table of cases can hold.
#pragma once

#include "foundation/tavXMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace diradev::test {

// name{attr=value,...}="text" or =cd"cdata" (child child ...)
inline std::string Dump(const TtavXMLNode& n) {
    std::string s = n.GetName();
    if (n.AttributeCount()) {
        s += '{';
        for (size_t i = 0; i < n.AttributeCount(); ++i) {
            if (i)
                s += ',';
            s += n.Attribute(i)->GetName() + "=" + n.Attribute(i)->ValueText();
        }
        s += '}';
    }
    std::string v = n.ValueText();
    if (n.ValueKind() == vkCData)
        s += "=cd\"" + v + "\"";
    else if (!v.empty())
        s += "=\"" + v + "\"";
    if (n.ChildCount()) {
        s += '(';
        for (size_t i = 0; i < n.ChildCount(); ++i) {
            if (i)
                s += ' ';
            s += Dump(*n.Child(i));
        }
        s += ')';
    }
    return s;
}

class XmlTest : public ::testing::Test {
  protected:
    // The document element of Text parsed with CreateFromText (none if there is none).
    TtavXMLNode* Parse(std::string_view text) {
        tree = TtavXMLTree::CreateFromText(text);
        return tree->FirstChild();
    }
    std::unique_ptr<TtavXMLTree> tree;
};

} // namespace diradev::test
