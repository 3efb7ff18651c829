// A plain, slow model of the XML tree's reader and writer, written straight
// from the format's rules (1-based positions, replace-all from the start,
// token lines as strings), with the same choices for the cases the format
// leaves open. Tests and the fuzzer compare the real tree with it.
#pragma once

#include "foundation/tavXMLTree.h"
#include "platform/Collation.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace diradev::test::xmlref {

// One element of the model. A node owns its children, and parent is a plain pointer back that is
// null at the top. kind is 0 for text and 1 for CDATA; a CDATA value is kept in the form
// EscapeCData gives and turned back only in Write. attrs keeps the order of the source, duplicates
// included.
struct Node {
    std::string name;
    std::string value;
    int kind = 0;
    std::vector<std::pair<std::string, std::string>> attrs;
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;
};

// Positions count from 1 and 0 means not found: looking for "=" in "a=b" from 1 gives 2. A start
// of 0 counts as 1, and a start past the end finds nothing.
inline size_t PosFrom(const std::string& sub, const std::string& s, size_t start) {
    if (start < 1)
        start = 1;
    if (start > s.size())
        return 0;
    size_t p = s.find(sub, start - 1);
    return p == std::string::npos ? 0 : p + 1;
}

// True when positions from to to, both included, hold an odd number of double quotes. A to of 0,
// meaning that nothing was found, gives false, which ends the search loop in Tokenize.
inline bool InQuotes(const std::string& s, size_t from, size_t to) {
    if (to < from)
        return false;
    size_t n = 0;
    for (size_t i = from; i <= to && i <= s.size(); ++i)
        n += s[i - 1] == '"';
    return n % 2 == 1;
}

inline std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    // Through unsigned char, bytes of 128 and above, as in UTF-8 text, are not taken for negative
    // values and trimmed.
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

// Each round searches from the start again, so a match formed by a replacement is replaced too:
// "aab" with "ab" to "b" becomes "ab" and then "b". The pattern must not be empty or occur in the
// replacement, or the loop never ends.
inline std::string ReplaceAll(std::string s, const std::string& pat, const std::string& rep) {
    for (;;) {
        size_t p = s.find(pat);
        if (p == std::string::npos)
            return s;
        s.replace(p, pat.size(), rep);
    }
}

// Each line break or tab becomes one space and runs are not collapsed, so two tabs between words
// leave two spaces.
inline std::string NormalizeSpace(std::string s) {
    return Trim(ReplaceAll(ReplaceAll(std::move(s), "\r\n", " "), "\t", " "));
}
// A line break becomes a backslash, n and a space; a tab becomes a backslash, t and a space.
// UnescapeCData looks for the same three characters, the space included.
inline std::string EscapeCData(std::string s) {
    return ReplaceAll(ReplaceAll(std::move(s), "\r\n", "\\n "), "\t", "\\t ");
}
inline std::string UnescapeCData(std::string s) {
    return ReplaceAll(ReplaceAll(std::move(s), "\\n ", "\r\n"), "\\t ", "\t");
}

inline std::string EscapeText(const std::string& s) {
    std::string r;
    // Ampersands go first, so that those of the entities added below are not escaped again. They
    // go one character at a time because ReplaceAll would never end here: the replacement contains
    // the pattern.
    for (char c : s)
        r += c == '&' ? std::string("&amp;") : std::string(1, c);
    r = ReplaceAll(r, "\r\n", "&crlf;");
    r = ReplaceAll(r, "<", "&lt;");
    r = ReplaceAll(r, ">", "&gt;");
    r = ReplaceAll(r, "'", "&apos;");
    return ReplaceAll(r, "\"", "&quot;");
}

inline std::string UnescapeText(std::string s) {
    s = ReplaceAll(s, "&crlf;", "\r\n");
    s = ReplaceAll(s, "&lt;", "<");
    s = ReplaceAll(s, "&gt;", ">");
    s = ReplaceAll(s, "&apos;", "'");
    s = ReplaceAll(s, "&quot;", "\"");
    s = ReplaceAll(s, "&quote;", "\"");
    // Ampersands come last, so "&amp;lt;" ends as "&lt;" and not as "<". The search restarts each
    // time, so "&amp;amp;" shrinks to a single "&".
    for (size_t p; (p = s.find("&amp;")) != std::string::npos;)
        s.replace(p, 5, "&");
    return s;
}

inline std::string RemoveDeclarations(std::string s) {
    for (;;) {
        // Both searches start at the beginning, so a "?>" ahead of the first "<?xml" stops the
        // removal. With the two at 1 and 6, the erase takes 7 characters, both marks included.
        size_t a = PosFrom("<?xml", s, 1), b = PosFrom("?>", s, 1);
        if (!(a > 0 && a < b))
            return s;
        s.erase(a - 1, b + 1 - a + 1);
    }
}

// Cuts the text at the first NUL and ends each line with CR LF, whether it ended in CR, LF, both
// or, for the last line, nothing. "a", CR, "b" becomes two lines, each with CR LF.
inline std::string NormalizeLines(const std::string& text) {
    std::string s = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += s[i];
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    std::string out;
    for (auto& l : lines)
        out += l + "\r\n";
    return out;
}

// Splits the text into strings with a three-character mark in front: OT: for an opening tag, CT:
// closing, ET: empty, TX: text, CD: CDATA. p is a 1-based position; each round takes the text
// before the next "<" and then the tag or section there. Text of blanks alone gives no token.
inline std::vector<std::string> Tokenize(const std::string& T) {
    std::vector<std::string> tokens;
    const size_t L = T.size();
    size_t p = 1;
    while (p <= L) {
        size_t lt = PosFrom("<", T, p);
        if (lt == 0) {
            std::string rest = T.substr(p - 1);
            if (!Trim(rest).empty())
                tokens.push_back("TX:" + NormalizeSpace(rest));
            break;
        }
        std::string text = T.substr(p - 1, lt - p);
        if (!Trim(text).empty())
            tokens.push_back("TX:" + NormalizeSpace(text));
        p = lt;
        std::string head = T.substr(p - 1, 9);
        // Raises ASCII letters only, so the CDATA mark is recognised in any mix of case.
        for (char& c : head)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        if (head == "<![CDATA[") {
            size_t e = PosFrom("]]>", T, p);
            if (e == 0) { // unclosed: the rest is the content
                tokens.push_back("CD:" + EscapeCData(T.substr(p + 8)));
                break;
            }
            // The mark is nine characters long, so the content starts at 0-based index p + 8. With
            // p at 1 and "]]>" at 12, the length is 12 - 10 = 2. p then moves to the final ">",
            // and the step at the loop's end passes it.
            tokens.push_back("CD:" + EscapeCData(T.substr(p + 8, e - (p + 9))));
            p = e + 2;
        } else {
            size_t gt = PosFrom(">", T, p);
            // A ">" inside a quoted value does not end the tag: in a b="x>y" the first one has a
            // single quote mark before it, so the search goes on to the next.
            while (InQuotes(T, p, gt))
                gt = PosFrom(">", T, gt + 1);
            // Without a closing ">" no token is made and only the "<" is passed over; what follows
            // it is read as text.
            if (gt > 0) {
                std::string G = T.substr(p, gt - p - 1);
                p = gt;
                if (!G.empty() && G[0] == '/') {
                    tokens.push_back("CT:" + NormalizeSpace(G.substr(1)));
                } else if (!G.empty() && G.back() == '/') {
                    // The space keeps the slash out of the name: "br/" becomes "br /", and
                    // ParseTag ends the name at the first space.
                    G.insert(G.size() - 1, " ");
                    tokens.push_back("ET:" + NormalizeSpace(G));
                } else {
                    std::string n = NormalizeSpace(G);
                    if (!n.empty()) // a tag with nothing in it is skipped
                        tokens.push_back("OT:" + n);
                }
            }
        }
        p = p + 1;
    }
    return tokens;
}

// Takes a b="1" apart as follows: the space at 2 ends the name "a", "=" is at 4, the quotes are at
// 5 and 7, and the value is the one character between them. Without a space the node keeps the
// name its caller gave it. A missing "=" or quote ends the reading, with the attributes found so
// far kept.
inline void ParseTag(Node* node, const std::string& G) {
    const size_t L = G.size();
    size_t s = PosFrom(" ", G, 1);
    if (s == 0)
        return;
    node->name = G.substr(0, s - 1);
    for (;;) {
        size_t eq = PosFrom("=", G, s);
        if (eq == 0)
            break;
        std::string an = Trim(G.substr(s - 1, eq - s));
        size_t q1 = PosFrom("\"", G, eq);
        if (q1 == 0)
            break;
        size_t q2 = PosFrom("\"", G, q1 + 1);
        if (q2 == 0)
            break;
        node->attrs.emplace_back(an, UnescapeText(G.substr(q1, q2 - q1 - 1)));
        s = q2 + 1;
        if (s > L)
            break;
    }
}

inline Node* AddTagChild(Node* parent, const std::string& G) {
    auto c = std::make_unique<Node>();
    c->name = G;
    c->parent = parent;
    ParseTag(c.get(), G);
    parent->children.push_back(std::move(c));
    // The pointer stays valid when the vector grows, since the vector holds owners and the nodes
    // themselves do not move.
    return parent->children.back().get();
}

// Throws std::out_of_range for a text without tokens.
inline std::unique_ptr<Node> Build(const std::vector<std::string>& tokens) {
    auto tree = std::make_unique<Node>();
    tree->name = "root";
    if (tokens.empty())
        throw std::out_of_range("List index out of bounds (0)");
    // current is the innermost open element. An opening tag moves it down and a closing tag moves
    // it up whatever name it carries; an empty tag leaves it alone. The document's own element
    // becomes a child of the "root" node.
    Node* current = tree.get();
    for (const std::string& t : tokens) {
        std::string tag = t.substr(0, 3), payload = t.substr(3);
        if (tag == "OT:")
            current = AddTagChild(current, payload);
        else if (tag == "CT:") {
            if (current != tree.get()) // no open element: ignored
                current = current->parent;
        } else if (tag == "ET:")
            AddTagChild(current, payload);
        else if (tag == "TX:") {
            // A later text or CDATA section in the same element replaces the earlier one: with x
            // before a child and y after it, the value is "y".
            current->value = UnescapeText(payload);
            current->kind = 0;
        } else {
            current->value = payload;
            current->kind = 1;
        }
    }
    return tree;
}

inline std::unique_ptr<Node> FromText(const std::string& text) {
    return Build(Tokenize(NormalizeLines(RemoveDeclarations(text))));
}
// Declarations stay in here. One that ends in "?>" does not end in a slash, so it is read as an
// opening tag named "?xml", and the elements after it become its children.
inline std::unique_ptr<Node> FromFileText(const std::string& text) {
    return Build(Tokenize(NormalizeLines(text)));
}

inline void Write(const Node& n, size_t d, std::string& out) {
    std::string I(2 * d, ' ');
    out += I + "<" + n.name;
    // Sorts a copy, so the node keeps its source order for Diff. The sort is stable: names that
    // CompareText holds equal stay in the order they were read.
    auto attrs = n.attrs;
    std::stable_sort(attrs.begin(), attrs.end(), [](const auto& a, const auto& b) {
        return CompareText(a.first, b.first) < 0;
    });
    for (auto& [k, v] : attrs)
        out += " " + k + "=\"" + EscapeText(v) + "\"";
    bool kids = !n.children.empty();
    if (!kids && n.value.empty()) {
        out += "/>\r\n";
        return;
    }
    out += ">";
    if (kids)
        out += "\r\n";
    // A plain text value without children stays on the line of its tags. A CDATA section always
    // gets its two extra spaces and a line break, even when the opening tag has not ended its
    // line.
    if (!n.value.empty()) {
        if (n.kind == 1)
            out += I + "  <![CDATA[" + UnescapeCData(n.value) + "]]>\r\n";
        else if (kids)
            out += I + "  " + EscapeText(n.value) + "\r\n";
        else
            out += EscapeText(n.value);
    }
    for (auto& c : n.children)
        Write(*c, d + 1, out);
    out += (kids ? I : std::string()) + "</" + n.name + ">\r\n";
}

// The first difference between a model node and a tree node, or "".
inline std::string Diff(const Node& m, const TtavXMLNode& t, const std::string& path = "") {
    std::string here = path + "/" + m.name;
    if (m.name != t.NameView())
        return here + ": name '" + t.GetName() + "'";
    if (m.value != t.ValueText())
        return here + ": value '" + t.ValueText() + "', expected '" + m.value + "'";
    if (m.kind != t.ValueKind())
        return here + ": value kind";
    // Equal counts are settled before the loops here and below, so each index is valid on both
    // sides. Attributes are compared by position, which makes their order count as well.
    if (m.attrs.size() != t.AttributeCount())
        return here + ": attribute count " + std::to_string(t.AttributeCount()) + ", expected " +
               std::to_string(m.attrs.size());
    for (size_t i = 0; i < m.attrs.size(); ++i) {
        const auto* a = t.Attribute(i);
        if (a->NameView() != m.attrs[i].first || a->ValueText() != m.attrs[i].second)
            return here + ": attribute " + std::to_string(i) + " '" + a->GetName() + "'='" +
                   a->ValueText() + "', expected '" + m.attrs[i].first + "'='" + m.attrs[i].second +
                   "'";
    }
    if (m.children.size() != t.ChildCount())
        return here + ": child count " + std::to_string(t.ChildCount()) + ", expected " +
               std::to_string(m.children.size());
    for (size_t i = 0; i < m.children.size(); ++i) {
        std::string d = Diff(*m.children[i], *t.Child(i), here);
        if (!d.empty())
            return d;
    }
    return "";
}

} // namespace diradev::test::xmlref
