// The writer of the XML tree: the fixed layout of AsXML, escaping of text and
// attribute values, and CDATA sections.
#include "foundation/tavXMLTree.h"
#include "foundation/tavXMLTreeInternal.h"

#include "platform/Collation.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace diradev {

namespace xmldetail {

// One pass does the work of the format's passes ("&" first, then CR LF, then
// the four characters): no entity text holds a character that a later pass
// replaces.
void AppendEscapedText(std::string& out, std::string_view s) {
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char* rep;
        size_t skip = 0;
        switch (s[i]) {
        case '&':
            rep = "&amp;";
            break;
        case '<':
            rep = "&lt;";
            break;
        case '>':
            rep = "&gt;";
            break;
        case '\'':
            rep = "&apos;";
            break;
        case '"':
            rep = "&quot;";
            break;
        case '\r':
            if (i + 1 < s.size() && s[i + 1] == '\n') {
                rep = "&crlf;";
                skip = 1;
                break;
            }
            continue;
        default:
            continue;
        }
        out.append(s.data() + run, i - run);
        out.append(rep);
        i += skip;
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
}

std::string EscapeText(std::string_view s) {
    std::string out;
    AppendEscapedText(out, s);
    return out;
}

// Backslash, "n", blank becomes CR LF and backslash, "t", blank a TAB; each
// begins with the only backslash it holds, so one pass does both.
void AppendUnescapedCData(std::string& out, std::string_view s) {
    size_t run = 0;
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != '\\' || s[i + 2] != ' ' || (s[i + 1] != 'n' && s[i + 1] != 't'))
            continue;
        out.append(s.data() + run, i - run);
        out.append(s[i + 1] == 'n' ? "\r\n" : "\t");
        i += 2;
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
}

std::string UnescapeCData(std::string_view s) {
    std::string out;
    AppendUnescapedCData(out, s);
    return out;
}

} // namespace xmldetail

namespace {

// The order of attribute names for one write: the list comparison of the
// string list (the user's locale, case ignored). A document repeats a few
// names many times, so each distinct name is placed once among the others by
// that comparison and afterwards sorts by its rank; names that compare equal
// share a rank.
class TNameRanks {
  public:
    uint32_t Rank(std::string_view name) {
        auto it = m_rank.find(name);
        if (it != m_rank.end())
            return it->second;
        size_t lo = 0, hi = m_order.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            int c = CompareText(m_order[mid].front(), name);
            if (c == 0) {
                m_order[mid].push_back(name);
                return m_rank[name] = m_rank[m_order[mid].front()];
            }
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        m_order.insert(m_order.begin() + static_cast<ptrdiff_t>(lo), {name});
        for (size_t i = lo; i < m_order.size(); ++i)
            for (std::string_view n : m_order[i])
                m_rank[n] = static_cast<uint32_t>(i);
        return static_cast<uint32_t>(lo);
    }

  private:
    std::unordered_map<std::string_view, uint32_t> m_rank;
    std::vector<std::vector<std::string_view>> m_order; // classes of equal names, ascending
};

} // namespace

// Writes with a list of open elements instead of the call stack, into one
// buffer, so the cost follows the size of the output at any depth.
std::string TtavXMLNode::AsXML() const {
    std::string out;
    TNameRanks ranks;
    std::vector<std::pair<uint32_t, const TtavXMLAttribute*>> sorted;
    char number[16];

    auto appendAttributeValue = [&](const TtavXMLAttribute* a) {
        if (a->m_isInteger) {
            auto r = std::to_chars(number, number + sizeof number, a->m_int);
            out.append(number, r.ptr);
        } else {
            xmldetail::AppendEscapedText(out, a->m_text.View());
        }
    };
    auto appendAttribute = [&](const TtavXMLAttribute* a) {
        out += ' ';
        out.append(a->m_name.View());
        out += "=\"";
        appendAttributeValue(a);
        out += '"';
    };
    auto valueText = [&](const TtavXMLNode* n) -> std::string_view {
        if (!n->m_valueIsInteger)
            return n->m_value.View();
        auto r = std::to_chars(number, number + sizeof number, n->m_valueInt);
        return std::string_view(number, static_cast<size_t>(r.ptr - number));
    };
    // The start tag and value of N; true when its children and end tag follow.
    auto open = [&](const TtavXMLNode* n, size_t depth) {
        out.append(2 * depth, ' ');
        out += '<';
        out.append(n->m_name.View());
        if (n->m_attributes.size() == 1) {
            appendAttribute(n->m_attributes.front());
        } else if (!n->m_attributes.empty()) {
            // The list comparison of the string list: the user's locale, case ignored.
            // Ranks move while new names come in, so all are placed before any is read.
            for (const TtavXMLAttribute* a : n->m_attributes)
                ranks.Rank(a->m_name.View());
            sorted.clear();
            for (const TtavXMLAttribute* a : n->m_attributes)
                sorted.emplace_back(ranks.Rank(a->m_name.View()), a);
            auto less = [](const auto& x, const auto& y) { return x.first < y.first; };
            if (sorted.size() <= 32) {
                // Insertion sort: stable, and no buffer for the few attributes of an element.
                for (size_t i = 1; i < sorted.size(); ++i)
                    for (size_t j = i; j > 0 && less(sorted[j], sorted[j - 1]); --j)
                        std::swap(sorted[j], sorted[j - 1]);
            } else {
                std::stable_sort(sorted.begin(), sorted.end(), less);
            }
            for (const auto& [rank, a] : sorted)
                appendAttribute(a);
        }
        bool children = !n->m_children.empty();
        std::string_view value = valueText(n);
        if (!children && value.empty()) {
            out += "/>\r\n";
            return false;
        }
        out += '>';
        if (children)
            out += "\r\n";
        if (!value.empty()) {
            if (n->m_valueKind == vkCData) {
                out.append(2 * depth + 2, ' ');
                out += "<![CDATA[";
                xmldetail::AppendUnescapedCData(out, value);
                out += "]]>\r\n";
            } else if (children) {
                out.append(2 * depth + 2, ' ');
                xmldetail::AppendEscapedText(out, value);
                out += "\r\n";
            } else {
                xmldetail::AppendEscapedText(out, value);
            }
        }
        if (!children) {
            out += "</";
            out.append(n->m_name.View());
            out += ">\r\n";
            return false;
        }
        return true;
    };
    auto close = [&](const TtavXMLNode* n, size_t depth) {
        out.append(2 * depth, ' ');
        out += "</";
        out.append(n->m_name.View());
        out += ">\r\n";
    };

    struct Frame {
        const TtavXMLNode* node;
        size_t next;
    };
    std::vector<Frame> stack;
    if (open(this, 0))
        stack.push_back({this, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->m_children.size()) {
            close(top.node, stack.size() - 1);
            stack.pop_back();
            continue;
        }
        const TtavXMLNode* child = top.node->m_children[top.next++];
        if (open(child, stack.size()))
            stack.push_back({child, 0});
    }
    return out;
}

} // namespace diradev
