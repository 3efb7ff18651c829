// Reading many named values of one element in a single pass. A value is the
// text of the first child element of that name, else of the first attribute
// of that name, else empty; asking for each name in turn would walk the
// children and attributes once per name.
#pragma once

#include "foundation/tavXMLTree.h"

#include <bitset>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace diradev {

// Names and the slots their values go to; built once per kind of element.
// Open addressing over a hash of a few bytes: a look-up is one short hash
// and usually a single comparison.
class TValueNames {
  public:
    void Add(std::string_view name, int slot) {
        m_entries.push_back({std::string(name), slot});
        if (m_entries.size() * 2 > m_table.size())
            Rehash(m_table.empty() ? 64 : m_table.size() * 2);
        else
            Insert(m_entries.back());
        if (slot >= m_slotCount)
            m_slotCount = slot + 1;
    }
    // The slot of a name, or -1.
    int Find(std::string_view name) const {
        if (m_table.empty())
            return -1;
        size_t mask = m_table.size() - 1;
        for (size_t i = Hash(name) & mask;; i = (i + 1) & mask) {
            const Slot& e = m_table[i];
            if (e.Index < 0)
                return -1;
            if (e.Name == name)
                return e.Index;
        }
    }
    int SlotCount() const { return m_slotCount; }

  private:
    struct Named {
        std::string Name;
        int Index;
    };
    struct Slot {
        std::string_view Name;
        int Index = -1;
    };
    // Length and three bytes: the names of one kind of element differ there
    // nearly always, and a look-up per value must not cost a loop over every
    // byte of the name; the rare collision costs one more probe.
    static size_t Hash(std::string_view s) {
        if (s.empty())
            return 0;
        uint32_t h = static_cast<uint32_t>(s.size());
        h = h * 31u + static_cast<unsigned char>(s[0]);
        h = h * 31u + static_cast<unsigned char>(s[s.size() / 2]);
        h = h * 31u + static_cast<unsigned char>(s.back());
        return (h * 2654435761u) >> 8;
    }
    // A name added again takes the later slot.
    void Insert(const Named& n) {
        size_t mask = m_table.size() - 1;
        size_t i = Hash(n.Name) & mask;
        while (m_table[i].Index >= 0 && m_table[i].Name != n.Name)
            i = (i + 1) & mask;
        m_table[i] = {n.Name, n.Index};
    }
    void Rehash(size_t size) {
        m_table.assign(size, Slot{});
        for (const Named& n : m_entries)
            Insert(n);
    }

    std::deque<Named> m_entries; // stable storage for the table's keys
    std::vector<Slot> m_table;   // a power of two, at most half full
    int m_slotCount = 0;
};

// Calls visit(slot, value) once for every slot whose name the element
// carries, children first, so that a child wins over an attribute and the
// first of several equal names wins. Slots must lie below N. The value is a
// view of the element's text when visit takes a std::string_view, valid
// during the call only; else a std::string.
template <size_t N, class Visit>
void VisitValues(const TtavXMLNode* element, const TValueNames& names, Visit&& visit) {
    std::bitset<N> seen;
    TtavXMLNumberText number;
    auto give = [&](int slot, std::string_view value) {
        if constexpr (std::is_invocable_v<Visit&, int, std::string_view>)
            visit(slot, value);
        else
            visit(slot, std::string(value));
    };
    for (size_t i = 0, n = element->ChildCount(); i < n; ++i) {
        const TtavXMLNode* child = element->Child(i);
        int slot = names.Find(child->NameView());
        if (slot < 0 || static_cast<size_t>(slot) >= N || seen[slot])
            continue;
        seen[slot] = true;
        give(slot, child->ValueView(number));
    }
    for (size_t i = 0, n = element->AttributeCount(); i < n; ++i) {
        const TtavXMLAttribute* attribute = element->Attribute(i);
        int slot = names.Find(attribute->NameView());
        if (slot < 0 || static_cast<size_t>(slot) >= N || seen[slot])
            continue;
        seen[slot] = true;
        give(slot, attribute->ValueView(number));
    }
}

// Remembers the answers of a pure text function. The vocabulary's text
// functions compare by the user's locale, which is slow next to reading a
// figure, while a data file repeats the same few texts (ability lists, rank
// and mount names) figure after figure.
template <class R> class TTextMemo {
  public:
    template <class F> R Get(const std::string& text, F compute) {
        auto it = m_answers.find(text);
        if (it != m_answers.end())
            return it->second;
        R answer = compute(text);
        if (m_answers.size() >= MaxEntries)
            m_answers.clear();
        m_answers.emplace(text, answer);
        return answer;
    }

  private:
    static constexpr size_t MaxEntries = 4096;
    std::unordered_map<std::string, R> m_answers;
};

} // namespace diradev
