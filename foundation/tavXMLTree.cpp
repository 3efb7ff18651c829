// The document model of the XML tree: values, attributes, nodes and the
// tree's ownership of them. The reader is in tavXMLReader.cpp, the writer in
// tavXMLWriter.cpp.
#include "foundation/tavXMLTree.h"

#include "core/Checked.h"
#include "core/Exception.h"
#include "foundation/tavXMLTreeInternal.h"

#include <charconv>
#include <cstring>

namespace diradev {

namespace xmldetail {

void TXMLText::TooLong() {
    throw ERangeError("Text of 4 GB or more");
}

// The new copy is complete before the old buffer is released, so s may be a view into this same
// text. Empty input needs no allocation and goes to Clear.
void TXMLText::Assign(std::string_view s) {
    if (s.empty()) {
        Clear();
        return;
    }
    uint32_t n = CheckedCast<uint32_t>(s.size());
    auto own = std::make_unique_for_overwrite<char[]>(n);
    std::memcpy(own.get(), s.data(), n);
    m_own = std::move(own);
    m_data = m_own.get();
    m_size = n;
}

// The data pointer goes to a static empty string rather than null, and whatever buffer was owned
// is freed.
void TXMLText::Clear() {
    m_own.reset();
    m_data = "";
    m_size = 0;
}

// Copying the pointer works for both kinds of text: an owned buffer keeps its address when its
// owner changes, and a borrowed one lies outside the object anyway. The source is left as a valid
// empty text.
TXMLText::TXMLText(TXMLText&& other) noexcept
    : m_own(std::move(other.m_own)), m_data(other.m_data), m_size(other.m_size) {
    other.m_data = "";
    other.m_size = 0;
}

TXMLText& TXMLText::operator=(TXMLText&& other) noexcept {
    // Without this check, moving a text onto itself would end with the two resets below and lose
    // its content.
    if (this != &other) {
        m_own = std::move(other.m_own);
        m_data = other.m_data;
        m_size = other.m_size;
        other.m_data = "";
        other.m_size = 0;
    }
    return *this;
}

} // namespace xmldetail

// ---- TtavXMLValue ----

std::string TtavXMLValue::AsString() const {
    return m_isInteger ? std::to_string(m_int) : m_string;
}

int32_t TtavXMLValue::AsInteger() const {
    if (m_isInteger)
        return m_int;
    int32_t v = 0;
    const char* b = m_string.data();
    const char* e = b + m_string.size();
    // std::from_chars accepts a minus sign but no plus sign, so a plus is skipped by hand. The
    // whole text must then be used up: "+12" gives 12, while "", "12a" and " 12" throw, as does a
    // number outside 32 bits.
    if (b != e && *b == '+')
        ++b;
    auto [end, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || end != e)
        throw EConvertError(Format("'%s' is not a valid integer value", m_string.c_str()));
    return v;
}

// Values of different kinds compare as text, so the integer 7 equals "7" but not "07". Two texts
// are compared as they stand, even if both look like numbers.
bool operator==(const TtavXMLValue& a, const TtavXMLValue& b) {
    if (a.m_isInteger && b.m_isInteger)
        return a.m_int == b.m_int;
    if (!a.m_isInteger && !b.m_isInteger)
        return a.m_string == b.m_string;
    return a.AsString() == b.AsString();
}

// ---- TtavXMLAttribute ----

TtavXMLAttribute::TtavXMLAttribute(std::string_view name, const TtavXMLValue& value) {
    m_name.Assign(name);
    SetValue(value);
}

TtavXMLValue TtavXMLAttribute::GetValue() const {
    if (m_isInteger)
        return TtavXMLValue(m_int);
    return TtavXMLValue(m_text.View());
}

// Only one form of the value is kept: setting an integer drops the text, and setting a text zeroes
// the number. The readers pick the form by m_isInteger alone.
void TtavXMLAttribute::SetValue(const TtavXMLValue& value) {
    m_isInteger = value.IsInteger();
    if (m_isInteger) {
        m_int = value.AsInteger();
        m_text.Clear();
    } else {
        m_int = 0;
        m_text.Assign(value.AsString());
    }
}

std::string TtavXMLAttribute::ValueText() const {
    return m_isInteger ? std::to_string(m_int) : std::string(m_text.View());
}

namespace {

// The result points into the caller's buffer and holds only until that buffer is reused or goes
// away. The longest case, -2147483648, takes eleven characters.
std::string_view NumberView(int32_t value, TtavXMLNumberText& buffer) {
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec; // twelve bytes hold every 32-bit integer with its sign
    return {buffer, static_cast<size_t>(end - buffer)};
}

} // namespace

std::string_view TtavXMLAttribute::ValueView(TtavXMLNumberText& buffer) const {
    return m_isInteger ? NumberView(m_int, buffer) : m_text.View();
}

// ---- TtavXMLNode ----

TtavXMLNode::TtavXMLNode(Key, TtavXMLTree* tree, TtavXMLNode* parent)
    : m_tree(tree), m_parent(parent) {}

// Children and attributes belong to the tree's pools, which free them; a node
// never frees another, so destruction does not recurse.
TtavXMLNode::~TtavXMLNode() = default;

// Resets a node so that the pool can hand it out again. It only forgets its children and
// attributes, so FreeSubtrees must collect them before calling this.
void TtavXMLNode::Release() {
    m_parent = nullptr;
    m_index = 0;
    m_valueKind = vkText;
    m_valueIsInteger = false;
    m_valueInt = 0;
    m_name.Clear();
    m_value.Clear();
    m_children.Clear();
    m_attributes.Clear();
}

TtavXMLValue TtavXMLNode::GetValue() const {
    if (m_valueIsInteger)
        return TtavXMLValue(m_valueInt);
    return TtavXMLValue(m_value.View());
}

void TtavXMLNode::SetValue(const TtavXMLValue& value) {
    m_valueIsInteger = value.IsInteger();
    if (m_valueIsInteger) {
        m_valueInt = value.AsInteger();
        m_value.Clear();
    } else {
        m_valueInt = 0;
        m_value.Assign(value.AsString());
    }
}

std::string TtavXMLNode::ValueText() const {
    return m_valueIsInteger ? std::to_string(m_valueInt) : std::string(m_value.View());
}

// Avoids making a string. A number is written into the caller's buffer, whereas a text is viewed
// in place and must not be used after the node's value changes.
std::string_view TtavXMLNode::ValueView(TtavXMLNumberText& buffer) const {
    return m_valueIsInteger ? NumberView(m_valueInt, buffer) : m_value.View();
}

TtavXMLNode* TtavXMLNode::AddChild(std::string_view name, const TtavXMLValue& value) {
    TtavXMLNode* child = m_tree->NewNode(this);
    child->m_name.Assign(name);
    child->SetValue(value);
    return child;
}

TtavXMLNode* TtavXMLNode::AddChild(std::string_view name) {
    TtavXMLNode* child = m_tree->NewNode(this);
    child->m_name.Assign(name);
    return child;
}

// Compares names exactly, including case, and returns the first match in child order; later
// children of the same name are reached through NextSiblingSameName.
TtavXMLNode* TtavXMLNode::FindChild(std::string_view name) const {
    for (TtavXMLNode* c : m_children)
        if (c->m_name.View() == name)
            return c;
    return nullptr;
}

TtavXMLNode* TtavXMLNode::ForceChild(std::string_view name) {
    if (TtavXMLNode* c = FindChild(name))
        return c;
    return AddChild(name);
}

TtavXMLNode* TtavXMLNode::DeleteChild(TtavXMLNode* child) {
    // The stored index makes this test a direct lookup instead of a search. A null pointer or
    // another node's child is refused with null, and nothing changes.
    if (!child || child->m_parent != this || child->m_index >= m_children.size() ||
        m_children[child->m_index] != child)
        return nullptr;
    size_t at = child->m_index;
    m_children.erase(at);
    // Later siblings move down one place and must be renumbered, because NextSibling and this
    // method trust m_index. Deleting index 1 of four children turns indexes 2 and 3 into 1 and 2.
    for (size_t i = at; i < m_children.size(); ++i)
        m_children[i]->m_index = static_cast<uint32_t>(i);
    m_tree->FreeSubtrees({child});
    return this;
}

void TtavXMLNode::DeleteChildNamed(std::string_view name) {
    if (TtavXMLNode* c = FindChild(name))
        DeleteChild(c);
}

void TtavXMLNode::ClearChildren() {
    m_tree->FreeSubtrees(m_children.Take());
}

TtavXMLNode* TtavXMLNode::FirstChild() const {
    return m_children.empty() ? nullptr : m_children.front();
}

// The node keeps its position in the parent's children, so this is a check
// instead of a search; a node not found there (it cannot be, while it is
// alive) gives none as the search would.
TtavXMLNode* TtavXMLNode::NextSibling() const {
    if (!m_parent)
        return nullptr;
    const auto& siblings = m_parent->m_children;
    size_t at = m_index;
    if (at >= siblings.size() || siblings[at] != this || at + 1 >= siblings.size())
        return nullptr;
    return siblings[at + 1];
}

TtavXMLNode* TtavXMLNode::NextSiblingSameName() const {
    TtavXMLNode* n = NextSibling();
    while (n && n->m_name.View() != m_name.View())
        n = n->NextSibling();
    return n;
}

TtavXMLNode* TtavXMLNode::Child(size_t index) const {
    return m_children[CheckedIndex(index, m_children.size())];
}

TtavXMLAttribute* TtavXMLNode::AddAttribute(std::string_view name, const TtavXMLValue& value) {
    TtavXMLAttribute* a = m_tree->NewAttribute();
    a->m_name.Assign(name);
    a->SetValue(value);
    m_attributes.push_back(a);
    return a;
}

TtavXMLAttribute* TtavXMLNode::FindAttribute(std::string_view name) const {
    for (TtavXMLAttribute* a : m_attributes)
        if (a->m_name.View() == name)
            return a;
    return nullptr;
}

TtavXMLAttribute* TtavXMLNode::ForceAttribute(std::string_view name) {
    if (TtavXMLAttribute* a = FindAttribute(name))
        return a;
    return AddAttribute(name, TtavXMLValue());
}

void TtavXMLNode::ClearAttributes() {
    m_tree->FreeAttributes(this);
}

TtavXMLAttribute* TtavXMLNode::Attribute(size_t index) const {
    return m_attributes[CheckedIndex(index, m_attributes.size())];
}

// Follows the names down through first matching children. An attribute counts only for the last
// name, and only if no child has it: for "a", "b" the result is the value of child b of a, else of
// attribute b of a. A missing step gives a default value, and an empty path gives this node's own
// value.
template <class Names> TtavXMLValue TtavXMLNode::PathValue(const Names& names) const {
    const TtavXMLNode* node = this;
    size_t i = 0;
    for (const auto& name : names) {
        ++i;
        if (TtavXMLNode* c = node->FindChild(name)) {
            node = c;
            continue;
        }
        if (i == names.size())
            if (TtavXMLAttribute* a = node->FindAttribute(name))
                return a->GetValue();
        return TtavXMLValue();
    }
    return node->GetValue();
}

TtavXMLValue TtavXMLNode::GetPathValue(std::initializer_list<std::string_view> names) const {
    return PathValue(names);
}

TtavXMLValue TtavXMLNode::GetPathValue(const std::vector<std::string>& names) const {
    return PathValue(names);
}

TtavXMLValue TtavXMLNode::GetChildValue(std::string_view name) const {
    return PathValue(std::initializer_list<std::string_view>{name});
}

// ---- TtavXMLTree: ownership ----

TtavXMLTree::TtavXMLTree()
    : TtavXMLNode(Key{}, this, nullptr),
      m_tokens(std::make_unique<std::vector<xmldetail::TXMLToken>>()),
      m_nodes(std::make_unique<xmldetail::TXMLPool<xmldetail::TXMLNodeSlot>>()),
      m_attributePool(std::make_unique<xmldetail::TXMLPool<TtavXMLAttribute>>()),
      m_childBlocks(std::make_unique<xmldetail::TXMLPtrArena<TtavXMLNode>>()),
      m_attributeBlocks(std::make_unique<xmldetail::TXMLPtrArena<TtavXMLAttribute>>()) {}

// The pools free every node and attribute, one after the other.
TtavXMLTree::~TtavXMLTree() = default;

TtavXMLNode* TtavXMLTree::NewNode(TtavXMLNode* parent) {
    xmldetail::TXMLNodeSlot* n = m_nodes->Take();
    n->Init(this, parent);
    // The index is taken before the push, when the list size equals the new node's position.
    n->m_index = static_cast<uint32_t>(parent->m_children.size());
    parent->m_children.push_back(n);
    return n;
}

TtavXMLAttribute* TtavXMLTree::NewAttribute() {
    return m_attributePool->Take();
}

void TtavXMLTree::FreeAttributes(TtavXMLNode* node) {
    for (TtavXMLAttribute* a : node->m_attributes) {
        // The tag parser sets only the name and text of an attribute it takes from the pool, so a
        // leftover integer flag would hide the parsed text.
        a->m_name.Clear();
        a->m_text.Clear();
        a->m_int = 0;
        a->m_isInteger = false;
        m_attributePool->Give(a);
    }
    node->m_attributes.Clear();
}

// Walks the subtree with a list of its own instead of the call stack, so a
// deeply nested document frees as safely as a flat one.
void TtavXMLTree::FreeSubtrees(std::vector<TtavXMLNode*> pending) {
    while (!pending.empty()) {
        TtavXMLNode* n = pending.back();
        pending.pop_back();
        // Children are queued before Release empties the list. For A with children B and C, the
        // list goes from A to B, C, then C is freed with its subtree before B.
        pending.insert(pending.end(), n->m_children.begin(), n->m_children.end());
        // This must come before Release, which clears the attribute list and would leave nothing
        // to give back to the pool.
        FreeAttributes(n);
        n->Release();
        m_nodes->Give(static_cast<xmldetail::TXMLNodeSlot*>(n));
    }
}

} // namespace diradev
