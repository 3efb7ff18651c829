// Pieces of the XML tree shared by its reader, model and writer, and seen by
// their tests. Not for other modules.
#pragma once

#include "foundation/tavXMLTree.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace diradev::xmldetail {

// One token line of the parse: what kind, and where its payload lies in the
// tree's text. An empty-element tag's payload excludes its final "/".
enum TXMLTokenKind : uint8_t { tkOpen, tkClose, tkEmpty, tkText, tkCData };

struct TXMLToken {
    uint32_t Begin;
    uint32_t Size;
    TXMLTokenKind Kind;
    bool Breaks; // may hold a CR or TAB
};

// A node as the tree's pool holds it: constructed once per slot, released and
// set up again when the slot is reused.
struct TXMLNodeSlot final : TtavXMLNode {
    TXMLNodeSlot() : TtavXMLNode(Key{}, nullptr, nullptr) {}
    void Init(TtavXMLTree* tree, TtavXMLNode* parent) {
        m_tree = tree;
        m_parent = parent;
    }
};

// Stable storage for the nodes or attributes of one tree. Objects never move;
// a slot is constructed when it is first taken, freed ones are kept for reuse,
// and all die with the pool, one after the other, so freeing a deep tree does
// not recurse.
template <class T> class TXMLPool {
  public:
    TXMLPool() = default;
    TXMLPool(const TXMLPool&) = delete;
    TXMLPool& operator=(const TXMLPool&) = delete;
    ~TXMLPool() {
        for (size_t c = 0; c < m_chunks.size(); ++c) {
            Chunk& chunk = m_chunks[c];
            T* end = c + 1 == m_chunks.size() ? m_next : chunk.Data + chunk.Size;
            for (T* t = chunk.Data; t != end; ++t)
                std::destroy_at(t);
            std::allocator<T>().deallocate(chunk.Data, chunk.Size);
        }
    }

    T* Take() {
        if (!m_free.empty()) {
            T* t = m_free.back();
            m_free.pop_back();
            return t;
        }
        if (m_next == m_end) [[unlikely]]
            Grow();
        // The slot counts as constructed only once its constructor is through.
        T* t = std::construct_at(m_next);
        ++m_next;
        return t;
    }
    // The object must already be released (its own memory given back).
    void Give(T* t) { m_free.push_back(t); }

  private:
    void Grow() {
        size_t n = m_chunks.empty() ? 64 : std::min<size_t>(m_chunks.back().Size * 2, 8192);
        m_chunks.reserve(m_chunks.size() + 1);
        m_chunks.push_back({std::allocator<T>().allocate(n), n});
        m_next = m_chunks.back().Data;
        m_end = m_next + n;
    }

    struct Chunk {
        T* Data;
        size_t Size;
    };
    std::vector<Chunk> m_chunks;
    std::vector<T*> m_free;
    T* m_next = nullptr; // the first unconstructed slot of the last chunk
    T* m_end = nullptr;
};

// Blocks of pointers for the lists of a parse, copied in one by one and freed
// all at once.
template <class T> class TXMLPtrArena {
  public:
    T* const* Copy(T* const* data, size_t size) {
        if (size == 0)
            return nullptr;
        if (size > m_left) {
            size_t n = std::max<size_t>(
                size, m_chunks.empty() ? 256 : std::min<size_t>(m_chunkSize * 2, 16384));
            m_chunks.push_back(std::make_unique_for_overwrite<T*[]>(n));
            m_chunkSize = n;
            m_next = m_chunks.back().get();
            m_left = n;
        }
        T** at = m_next;
        std::copy(data, data + size, at);
        m_next += size;
        m_left -= size;
        return at;
    }
    void Clear() {
        m_chunks.clear();
        m_next = nullptr;
        m_left = 0;
        m_chunkSize = 0;
    }

  private:
    std::vector<std::unique_ptr<T*[]>> m_chunks;
    T** m_next = nullptr;
    size_t m_left = 0;
    size_t m_chunkSize = 0;
};

// Text helpers of the reader and writer.

// Removes leading XML declarations: while the first "<?xml" comes before the
// first "?>", deletes it through that "?>".
std::string RemoveDeclarations(std::string text);
// Cuts the text at its first byte 0 and ends every line (CR LF, lone CR, lone
// LF, or an unended last line) with CR LF.
std::string NormalizeLines(std::string text);
// CR LF and TAB become blanks; characters 0 to 32 go from both ends.
std::string NormalizeSpace(std::string_view s);
// Decodes the entities of a text or attribute value in place; returns the new
// length.
size_t UnescapeInPlace(char* s, size_t n);
std::string UnescapeText(std::string_view s);
void AppendEscapedText(std::string& out, std::string_view s);
std::string EscapeText(std::string_view s);
std::string EscapeCData(std::string_view s);
void AppendUnescapedCData(std::string& out, std::string_view s);
std::string UnescapeCData(std::string_view s);

} // namespace diradev::xmldetail
