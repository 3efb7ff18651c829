// The reader of the XML tree: declaration removal, line normalisation, the
// tokenizer, the builder with its tag parser, and entity decoding.
//
// The whole text is kept in the tree as one buffer. The tokenizer records
// where each token's payload lies in it; the builder decodes names and values
// in place (every decoding only shortens) and the nodes point at them, so a
// parse makes no string per token. Every pass is linear in the text.
//
// Choices for input the format leaves open:
// - A closing tag with no open element is ignored.
// - A CDATA section without its "]]>" takes the rest of the text as content.
// - A tag with nothing in it ("<>", or only blanks) is skipped.
#include "core/Checked.h"
#include "core/Exception.h"
#include "core/ScopeExit.h"
#include "foundation/tavXMLTree.h"
#include "foundation/tavXMLTreeInternal.h"
#include "platform/Files.h"

#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace diradev {

using xmldetail::TXMLToken;
using xmldetail::TXMLTokenKind;

namespace {

inline bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

inline const char* Find(const char* b, const char* e, char c) {
    return b < e ? static_cast<const char*>(std::memchr(b, c, static_cast<size_t>(e - b)))
                 : nullptr;
}
inline char* Find(char* b, char* e, char c) {
    return b < e ? static_cast<char*>(std::memchr(b, c, static_cast<size_t>(e - b))) : nullptr;
}

// Whether [b, e) holds an odd number of double quotes; sets Breaks when it
// holds a CR or a TAB.
bool OddQuotes(const char* b, const char* e, bool& breaks) {
    unsigned odd = 0;
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i tab = _mm_set1_epi8('\t');
    unsigned folded = 0;
    __m128i seen = _mm_setzero_si128();
    while (e - b >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        folded ^= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)));
        seen = _mm_or_si128(seen, _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, tab)));
        b += 16;
    }
    odd = static_cast<unsigned>(__builtin_parity(folded));
    breaks |= _mm_movemask_epi8(seen) != 0;
#endif
    for (; b < e; ++b) {
        odd ^= (*b == '"');
        breaks |= *b == '\r' || *b == '\t';
    }
    return odd != 0;
}

bool OddQuotes(const char* b, const char* e) {
    bool breaks = false;
    return OddQuotes(b, e, breaks);
}

// Trims characters 0 to 32 from both ends of [b, e).
inline void Trim(char*& b, char*& e) {
    while (b < e && IsBlank(*b))
        ++b;
    while (e > b && IsBlank(e[-1]))
        --e;
}

// CR LF and TAB become one blank each, in place; returns the new end.
char* JoinLineBreaks(char* b, char* e) {
    char* cr = Find(b, e, '\r');
    char* tab = Find(b, e, '\t');
    if (!cr && !tab)
        return e;
    char* w = cr && tab ? std::min(cr, tab) : (cr ? cr : tab);
    const char* r = w;
    while (r < e) {
        char c = *r++;
        if (c == '\r' && r < e && *r == '\n') {
            ++r;
            c = ' ';
        } else if (c == '\t') {
            c = ' ';
        }
        *w++ = c;
    }
    return w;
}

// The first C in [p, e), or null. Reads whole 16-byte blocks where they lie
// before Limit (the end of the buffer), which may be beyond E.
inline char* FindShort(char* p, char* e, const char* limit, char c) {
#ifdef __SSE2__
    const __m128i needle = _mm_set1_epi8(c);
    while (p < e && limit - p >= 16) {
        unsigned m = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), needle)));
        if (m) {
            char* r = p + __builtin_ctz(m);
            return r < e ? r : nullptr;
        }
        p += 16;
    }
#endif
    for (; p < e; ++p)
        if (*p == c)
            return p;
    return nullptr;
}

// The same for the closing quote of a value; sets Amp when an "&" comes before it.
inline char* FindQuote(char* p, char* e, const char* limit, bool& amp) {
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i ampersand = _mm_set1_epi8('&');
    while (p < e && limit - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned q = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)));
        unsigned a = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, ampersand)));
        if (q) {
            unsigned at = static_cast<unsigned>(__builtin_ctz(q));
            amp |= (a & ((1u << at) - 1)) != 0;
            char* r = p + at;
            return r < e ? r : nullptr;
        }
        amp |= a != 0;
        p += 16;
    }
#endif
    for (; p < e; ++p) {
        if (*p == '"')
            return p;
        amp |= *p == '&';
    }
    return nullptr;
}

inline bool StartsWith(const char* r, const char* e, std::string_view pat) {
    return static_cast<size_t>(e - r) >= pat.size() && std::memcmp(r, pat.data(), pat.size()) == 0;
}

bool IsCDataStart(const char* p, const char* e) {
    static constexpr char keyword[] = "<![CDATA[";
    if (e - p < 9 || p[1] != '!')
        return false;
    for (int i = 0; i < 9; ++i) {
        char c = p[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != keyword[i])
            return false;
    }
    return true;
}

// Whether the text ends with CR LF and every CR is followed by an LF and
// every LF follows a CR: a byte is an LF exactly when the one before is a CR.
bool HasOnlyCrLf(const char* b, size_t n) {
    if (n < 2 || b[n - 2] != '\r' || b[n - 1] != '\n')
        return false;
    unsigned afterCr = 0; // whether the byte before the next one is a CR
    size_t i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; n - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        if ((((crs << 1) | afterCr) & 0xFFFFu) != lfs)
            return false;
        afterCr = crs >> 15;
    }
#endif
    for (; i < n; ++i) {
        if ((b[i] == '\n') != (afterCr != 0))
            return false;
        afterCr = b[i] == '\r';
    }
    return true;
}

} // namespace

namespace xmldetail {

std::string RemoveDeclarations(std::string text) {
    static constexpr std::string_view open = "<?xml", close = "?>";
    std::string_view s = text;
    // "?" is rare in documents where "<" is everywhere, so look for it first.
    bool any = false;
    for (const char* q = s.data(); (q = Find(q, s.data() + s.size(), '?')); ++q)
        if (q > s.data() && s.substr(static_cast<size_t>(q - 1 - s.data())).starts_with(open)) {
            any = true;
            break;
        }
    if (!any)
        return text;
    // The text is left + s[r..]. Left never holds a whole "<?xml" or "?>", so
    // each round looks only where they can straddle the join and in s[r..],
    // and every byte of s is looked at a bounded number of times.
    std::string left;
    size_t r = 0;
    for (;;) {
        if (!left.empty() && left.back() == '?' && r < s.size() && s[r] == '>')
            break; // the first "?>" straddles the join: no "<?xml" can precede it
        size_t f = s.find(close, r);
        if (f == std::string_view::npos)
            break;
        size_t straddle = std::string_view::npos;
        for (size_t k = std::min<size_t>(4, left.size()); k >= 1; --k) {
            if (std::string_view(left).substr(left.size() - k) == open.substr(0, k) &&
                s.substr(r).starts_with(open.substr(k))) {
                straddle = left.size() - k;
                break;
            }
        }
        if (straddle != std::string_view::npos) {
            left.resize(straddle);
            r = f + 2;
            continue;
        }
        size_t g = s.substr(r, f - r).find(open);
        if (g == std::string_view::npos)
            break;
        left.append(s.substr(r, g));
        r = f + 2;
    }
    left.append(s.substr(r));
    return left;
}

std::string NormalizeLines(std::string text) {
    if (const void* z = std::memchr(text.data(), 0, text.size()))
        text.resize(static_cast<size_t>(static_cast<const char*>(z) - text.data()));
    const size_t n = text.size();
    if (n == 0)
        return text;
    const char* b = text.data();
    const char* e = b + n;
    // Text that already has CR LF everywhere (the writer's own) is kept as it is.
    if (HasOnlyCrLf(b, n))
        return text;
    std::string out;
    out.reserve(n + n / 16 + 2);
    for (const char* p = b; p < e; ++p) {
        char c = *p;
        if (c == '\r') {
            out += "\r\n";
            if (p + 1 < e && p[1] == '\n')
                ++p;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (e[-1] != '\r' && e[-1] != '\n')
        out += "\r\n";
    return out;
}

std::string NormalizeSpace(std::string_view s) {
    std::string t(s);
    char* b = t.data();
    char* e = b + t.size();
    Trim(b, e);
    e = JoinLineBreaks(b, e);
    return std::string(b, e);
}

// Equal to the replace-all passes of the format, in one pass: every entity
// starts with "&" and holds no other "&", so occurrences never overlap and no
// replacement but that of "&amp;" can make a new one. "&amp;" runs last and
// leaves an "&" that may start the next "&amp;" only right where it stands, so
// an "&" followed by any number of "amp;" reads as one "&".
size_t UnescapeInPlace(char* s, size_t n) {
    char* e = s + n;
    char* w = Find(s, e, '&');
    if (!w)
        return n;
    const char* r = w;
    while (r < e) {
        if (*r != '&') {
            const char* next = Find(r, e, '&');
            if (!next)
                next = e;
            std::memmove(w, r, static_cast<size_t>(next - r));
            w += next - r;
            r = next;
            continue;
        }
        if (StartsWith(r, e, "&crlf;")) {
            *w++ = '\r';
            *w++ = '\n';
            r += 6;
        } else if (StartsWith(r, e, "&lt;")) {
            *w++ = '<';
            r += 4;
        } else if (StartsWith(r, e, "&gt;")) {
            *w++ = '>';
            r += 4;
        } else if (StartsWith(r, e, "&apos;")) {
            *w++ = '\'';
            r += 6;
        } else if (StartsWith(r, e, "&quot;")) {
            *w++ = '"';
            r += 6;
        } else if (StartsWith(r, e, "&quote;")) {
            *w++ = '"';
            r += 7;
        } else {
            *w++ = '&';
            ++r;
            while (StartsWith(r, e, "amp;"))
                r += 4;
        }
    }
    return static_cast<size_t>(w - s);
}

std::string UnescapeText(std::string_view s) {
    std::string t(s);
    t.resize(UnescapeInPlace(t.data(), t.size()));
    return t;
}

std::string EscapeCData(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            out += "\\n ";
            ++i;
        } else if (s[i] == '\t') {
            out += "\\t ";
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace xmldetail

// ---- Tokenizer ----

void TtavXMLTree::Tokenize() {
    std::vector<TXMLToken>& tokens = *m_tokens;
    tokens.clear();
    char* const T = m_text.data();
    const size_t L = m_text.size();
    char* const end = T + L;
    tokens.reserve(L / 64 + 16);
    // The text is shorter than 4 GB (checked by the parse), so offsets fit.
    auto emit = [&](TXMLTokenKind kind, const char* b, const char* e, bool breaks = true) {
        tokens.push_back(
            {static_cast<uint32_t>(b - T), static_cast<uint32_t>(e - b), kind, breaks});
    };
    auto text = [&](char* b, char* e) {
        Trim(b, e);
        if (b < e)
            emit(xmldetail::tkText, b, e);
    };

    // No tag can end after the last ">".
    const char* lastGt = nullptr;
    for (size_t i = L; i > 0; --i)
        if (T[i - 1] == '>') {
            lastGt = T + i - 1;
            break;
        }
    // Once a tag has found no end, every later ">" is known to lie inside
    // quotes as seen from that tag's "<". From then on a "<" has its end at the
    // next ">" exactly when an odd number of quotes lies between the two "<",
    // which keeps the scan linear where the plain rule would rescan the rest
    // of the text for every "<".
    const char* failedAt = nullptr;
    const char* quotesTo = nullptr;
    bool quotesOdd = false;

    char* p = T;
    while (p < end) {
        char* lt = Find(p, end, '<');
        if (!lt) {
            text(p, end);
            break;
        }
        text(p, lt);
        p = lt;
        if (IsCDataStart(p, end)) {
            char* content = p + 9;
            const char* close = static_cast<const char*>(
                memmem(content, static_cast<size_t>(end - content), "]]>", 3));
            if (!close) {
                emit(xmldetail::tkCData, content, end);
                break;
            }
            emit(xmldetail::tkCData, content, close);
            p = const_cast<char*>(close) + 3;
            continue;
        }
        char* gt = nullptr;
        bool breaks = true;
        if (lastGt && lt < lastGt) {
            if (!failedAt) {
                const char* from = lt + 1;
                bool odd = false;
                breaks = false;
                for (;;) {
                    const char* g = Find(from, lastGt + 1, '>');
                    odd ^= OddQuotes(from, g, breaks);
                    if (!odd) {
                        gt = const_cast<char*>(g);
                        break;
                    }
                    if (g == lastGt) {
                        failedAt = quotesTo = lt;
                        break;
                    }
                    from = g + 1;
                }
            } else {
                quotesOdd ^= OddQuotes(quotesTo, lt);
                quotesTo = lt;
                if (quotesOdd)
                    gt = const_cast<char*>(Find(lt + 1, lastGt + 1, '>'));
            }
        }
        if (!gt) {
            // No end: the "<" is read as text from the next character on.
            p = lt + 1;
            continue;
        }
        char* g = lt + 1;
        char* ge = gt;
        p = gt + 1;
        if (g < ge && *g == '/') {
            emit(xmldetail::tkClose, g + 1, ge, breaks);
        } else if (g < ge && ge[-1] == '/') {
            emit(xmldetail::tkEmpty, g, ge - 1, breaks);
        } else {
            char* b = g;
            char* e = ge;
            Trim(b, e);
            if (b < e)
                emit(xmldetail::tkOpen, b, e, breaks);
        }
    }
}

// ---- Builder ----

// Here rather than with the other pool operations, so that the build's calls inline.
TtavXMLNode* TtavXMLTree::NewUnlinkedNode(TtavXMLNode* parent) {
    xmldetail::TXMLNodeSlot* n = m_nodes->Take();
    n->Init(this, parent);
    return n;
}

// Builds the content of this node from the tree's tokens. A closing tag moves
// to the current element's parent; one with no open element above this node
// is ignored.
void TtavXMLNode::BuildFromTokens() {
    TtavXMLTree& tree = *m_tree;
    ClearChildren();
    ClearAttributes();
    const std::vector<TXMLToken>& tokens = *tree.m_tokens;
    if (tokens.empty())
        throw EListError(Format("List index out of bounds (%d)", 0));
    char* const T = tree.m_text.data();
    std::vector<TtavXMLAttribute*>& scratch = tree.m_scratch;

    // The name ends at the first blank; each attribute runs from there to "="
    // and takes the next two double quotes as its value; anything after the
    // last complete attribute is ignored. [b, e) is the normalised tag text,
    // without the "/" of an empty-element tag: the blank the format inserts
    // before that "/" only ends a name that has no blank of its own.
    const char* const limit = T + tree.m_text.size();
    auto parseTag = [&](TtavXMLNode* node, char* b, char* e) {
        char* s = b;
        while (s < e && *s != ' ')
            ++s;
        node->m_name.Borrow(b, static_cast<size_t>(s - b));
        char* pos = s;
        while (pos < e) {
            char* eq = FindShort(pos, e, limit, '=');
            if (!eq)
                break;
            char* q1 = eq + 1 < e && eq[1] == '"' ? eq + 1 : FindShort(eq, e, limit, '"');
            if (!q1)
                break;
            char* v = q1 + 1;
            bool amp = false;
            char* q2 = FindQuote(v, e, limit, amp);
            if (!q2)
                break;
            char* nb = pos;
            char* ne = eq;
            Trim(nb, ne);
            size_t n = static_cast<size_t>(q2 - v);
            if (amp)
                n = xmldetail::UnescapeInPlace(v, n);
            TtavXMLAttribute* a = tree.m_attributePool->Take();
            a->m_name.BorrowFresh(nb, static_cast<size_t>(ne - nb));
            a->m_text.BorrowFresh(v, n);
            scratch.push_back(a);
            pos = q2 + 1;
        }
        if (!scratch.empty()) {
            node->m_attributes.Borrow(tree.m_attributeBlocks->Copy(scratch.data(), scratch.size()),
                                      scratch.size());
            scratch.clear();
        }
    };

    // The children of the open elements, innermost last: each open element's
    // run starts at its First. A closed element's run goes into one block of
    // the tree's, so the build makes no list per node.
    struct TOpen {
        TtavXMLNode* node;
        size_t first;
    };
    std::vector<TtavXMLNode*> pending;
    std::vector<TOpen> open;
    pending.reserve(64);
    open.reserve(16);
    open.push_back({this, 0});
    auto close = [&] {
        const TOpen o = open.back();
        const size_t n = pending.size() - o.first;
        o.node->m_children.Borrow(tree.m_childBlocks->Copy(pending.data() + o.first, n), n);
        pending.resize(o.first);
        open.pop_back();
    };

    auto addTagChild = [&](TtavXMLNode* parent, const TXMLToken& t) {
        TtavXMLNode* child = tree.NewUnlinkedNode(parent);
        child->m_index = static_cast<uint32_t>(pending.size() - open.back().first);
        pending.push_back(child);
        char* b = T + t.Begin;
        char* e = b + t.Size;
        if (t.Kind == xmldetail::tkOpen) {
            if (t.Breaks) // already trimmed by the tokenizer
                e = JoinLineBreaks(b, e);
        } else {
            char* slash = e;
            while (b < e && IsBlank(*b))
                ++b;
            if (b == e) {
                // Nothing but blanks before the "/": the "/" is the whole name.
                child->m_name.Borrow(slash, 1);
                return child;
            }
            if (t.Breaks)
                e = JoinLineBreaks(b, e);
        }
        parseTag(child, b, e);
        return child;
    };

    TtavXMLNode* current = this;
    {
        // What was built stays reachable, as it would without the blocks.
        ScopeFail closeOpen([&] {
            while (!open.empty())
                close();
        });
        for (const TXMLToken& t : tokens) {
            switch (t.Kind) {
            case xmldetail::tkOpen:
                current = addTagChild(current, t);
                open.push_back({current, pending.size()});
                break;
            case xmldetail::tkClose:
                if (current != this) {
                    close();
                    current = current->m_parent;
                }
                break;
            case xmldetail::tkEmpty:
                addTagChild(current, t);
                break;
            case xmldetail::tkText: {
                char* b = T + t.Begin;
                char* e = JoinLineBreaks(b, b + t.Size);
                current->m_value.Borrow(b,
                                        xmldetail::UnescapeInPlace(b, static_cast<size_t>(e - b)));
                current->m_valueIsInteger = false;
                current->m_valueInt = 0;
                current->m_valueKind = vkText;
                break;
            }
            case xmldetail::tkCData: {
                char* b = T + t.Begin;
                char* e = b + t.Size;
                if (Find(b, e, '\r') || Find(b, e, '\t'))
                    current->m_value.Assign(xmldetail::EscapeCData(std::string_view(b, t.Size)));
                else
                    current->m_value.Borrow(b, t.Size);
                current->m_valueIsInteger = false;
                current->m_valueInt = 0;
                current->m_valueKind = vkCData;
                break;
            }
            }
        }
    }
    // The end of the text closes every element still open, and this node.
    while (!open.empty())
        close();
}

void TtavXMLTree::BuildFromTokens() {
    m_name.Borrow("root", 4);
    TtavXMLNode::BuildFromTokens();
}

// ---- Tree construction ----

void TtavXMLTree::Parse(std::string text) {
    // The tree's own name and value outlive the old buffer; everything else
    // that points into it goes now.
    ClearChildren();
    ClearAttributes();
    // Every node is free now, so no list borrows from the last parse's blocks.
    m_childBlocks->Clear();
    m_attributeBlocks->Clear();
    m_name.Own();
    m_value.Own();
    m_text = xmldetail::NormalizeLines(std::move(text));
    if (m_text.size() > UINT32_MAX)
        throw ERangeError("Text of 4 GB or more");
    Tokenize();
    BuildFromTokens();
    // Nothing reads the tokens after the build.
    m_tokens->clear();
}

std::unique_ptr<TtavXMLTree> TtavXMLTree::CreateFromText(std::string_view text) {
    auto tree = std::make_unique<TtavXMLTree>();
    tree->Parse(xmldetail::RemoveDeclarations(std::string(text)));
    return tree;
}

std::unique_ptr<TtavXMLTree> TtavXMLTree::CreateFromFile(const std::string& fileName) {
    auto tree = std::make_unique<TtavXMLTree>();
    tree->LoadFromFile(fileName);
    return tree;
}

std::unique_ptr<TtavXMLTree> TtavXMLTree::CreateFromFileText(std::string text) {
    auto tree = std::make_unique<TtavXMLTree>();
    tree->Parse(std::move(text));
    return tree;
}

// The file is read before anything is cleared, so a file that cannot be read
// leaves the tree as it was.
void TtavXMLTree::LoadFromFile(const std::string& fileName) {
    Parse(ReadFile(fileName));
}

} // namespace diradev
