// The writer of the XML tree: the fixed layout of AsXML, escaping of text and
// attribute values, and CDATA sections.
#include "foundation/tavXMLTree.h"
#include "foundation/tavXMLTreeInternal.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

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

// Windows-1252 bytes 0x80 to 0x9F; the other bytes are their own code points.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// The order of attribute names: the user's locale collation with case
// ignored, as the string list sorts. Names are compared by their sort keys,
// made once per name.
class TNameOrder {
  public:
    TNameOrder() {
        UErrorCode status = U_ZERO_ERROR;
        m_collator.reset(ucol_open(uloc_getDefault(), &status));
        if (U_FAILURE(status))
            m_collator.reset();
        else
            ucol_setStrength(m_collator.get(), UCOL_SECONDARY);
    }

    std::string Key(std::string_view name) {
        if (!m_collator)
            return std::string(name);
        m_utf16.resize(name.size());
        for (size_t i = 0; i < name.size(); ++i) {
            auto b = static_cast<unsigned char>(name[i]);
            m_utf16[i] = b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b);
        }
        std::string key(name.size() * 4 + 16, '\0');
        for (;;) {
            int32_t n = ucol_getSortKey(m_collator.get(),
                                        reinterpret_cast<const UChar*>(m_utf16.data()),
                                        static_cast<int32_t>(m_utf16.size()),
                                        reinterpret_cast<uint8_t*>(key.data()),
                                        static_cast<int32_t>(key.size()));
            if (n <= static_cast<int32_t>(key.size())) {
                key.resize(n > 0 ? static_cast<size_t>(n) : 0);
                return key;
            }
            key.resize(static_cast<size_t>(n));
        }
    }

  private:
    std::unique_ptr<UCollator, CollatorCloser> m_collator;
    std::u16string m_utf16;
};

} // namespace

// Writes with a list of open elements instead of the call stack, into one
// buffer, so the cost follows the size of the output at any depth.
std::string TtavXMLNode::AsXML() const {
    std::string out;
    std::unique_ptr<TNameOrder> order; // made on the first element with two attributes
    std::vector<std::pair<std::string, const TtavXMLAttribute*>> sorted;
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
            if (!order)
                order = std::make_unique<TNameOrder>();
            sorted.clear();
            for (const TtavXMLAttribute* a : n->m_attributes)
                sorted.emplace_back(order->Key(a->m_name.View()), a);
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; });
            for (const auto& [key, a] : sorted)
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
