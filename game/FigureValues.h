// Reading many named values of one element in a single pass. A value is the
// text of the first child element of that name, else of the first attribute
// of that name, else empty; asking for each name in turn would walk the
// children and attributes once per name.
#pragma once

#include "foundation/tavXMLTree.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diradev {

// Names and the slots their values go to; built once per kind of element.
class TValueNames {
  public:
    void Add(std::string_view name, int slot) {
        m_names.emplace_back(name);
        m_slots.emplace(m_names.back(), slot);
        if (slot >= m_slotCount)
            m_slotCount = slot + 1;
    }
    // The slot of a name, or -1.
    int Find(std::string_view name) const {
        auto it = m_slots.find(name);
        return it == m_slots.end() ? -1 : it->second;
    }
    int SlotCount() const { return m_slotCount; }

  private:
    std::deque<std::string> m_names; // stable storage for the map's keys
    std::unordered_map<std::string_view, int> m_slots;
    int m_slotCount = 0;
};

// Fills out[slot] for every name of `names` the element carries; slots whose
// name it lacks are left as they are (callers pass empty strings). `found`, if
// given, is set to 1 for every slot that was given, even with an empty value.
inline void GatherValues(const TtavXMLNode* element, const TValueNames& names, std::string* out,
                         size_t outSize, std::vector<uint8_t>* found = nullptr) {
    std::vector<uint8_t> local;
    std::vector<uint8_t>& seen = found ? *found : local;
    seen.assign(outSize, 0);
    for (size_t i = 0, n = element->ChildCount(); i < n; ++i) {
        const TtavXMLNode* child = element->Child(i);
        int slot = names.Find(child->NameView());
        if (slot < 0 || static_cast<size_t>(slot) >= outSize || seen[slot])
            continue;
        seen[slot] = 1;
        out[slot] = child->ValueText();
    }
    for (size_t i = 0, n = element->AttributeCount(); i < n; ++i) {
        const TtavXMLAttribute* attribute = element->Attribute(i);
        int slot = names.Find(attribute->NameView());
        if (slot < 0 || static_cast<size_t>(slot) >= outSize || seen[slot])
            continue;
        seen[slot] = 1;
        out[slot] = attribute->ValueText();
    }
}

} // namespace diradev
