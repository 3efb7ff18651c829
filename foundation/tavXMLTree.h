// The XML tree: the reader, document model and writer of the figure data file,
// the configuration file and the saved figure lists.
//
// Not a conforming XML processor: elements, double-quoted attributes, text,
// CDATA sections, a leading declaration (when parsing text) and a fixed set of
// entities. Malformed input is read as far as it goes rather than rejected:
// an element never closed is closed by the end of the text, a closing tag
// closes the current element whatever its name, text outside any element is
// the tree's own value, a tag without ">" is read as text. Where the format
// leaves the reader free: a closing tag with no open element is ignored, a
// CDATA section without "]]>" takes the rest of the text, and a tag with
// nothing in it ("<>", "< >") is skipped.
//
// Ownership: a tree owns every node and attribute in it. Nodes and attributes
// are made only by the tree's operations (AddChild, AddAttribute, a parse) and
// are handed out as plain pointers that stay valid until the node or attribute
// is removed (DeleteChild, DeleteChildNamed, ClearChildren, ClearAttributes, a
// new parse) or the tree is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace diradev {

class TtavXMLTree;
class TtavXMLNode;

namespace xmldetail {

struct TXMLNodeSlot;

// A string of the model: either a view of bytes the tree keeps (its parse
// buffer, a literal) or bytes of its own. Parsing fills views only, so a parse
// does not allocate a string per name or value.
class TXMLText {
  public:
    TXMLText() = default;
    TXMLText(const TXMLText& other) { Assign(other.View()); }
    TXMLText& operator=(const TXMLText& other) {
        if (this != &other)
            Assign(other.View());
        return *this;
    }
    TXMLText(TXMLText&& other) noexcept;
    TXMLText& operator=(TXMLText&& other) noexcept;

    std::string_view View() const { return {m_data, m_size}; }
    bool Empty() const { return m_size == 0; }
    // Points at bytes that outlive this text (owned by the tree).
    void Borrow(const char* data, size_t size) {
        if (size > UINT32_MAX)
            TooLong();
        m_own.reset();
        m_data = data;
        m_size = static_cast<uint32_t>(size);
    }
    // Borrow for a text that holds nothing of its own (fresh or cleared) and
    // bytes of the tree's text, which is shorter than 4 GB.
    void BorrowFresh(const char* data, size_t size) {
        m_data = data;
        m_size = static_cast<uint32_t>(size);
    }
    // Copies the bytes.
    void Assign(std::string_view s);
    // Turns a borrowed view into a copy of its own.
    void Own() { Assign(View()); }
    void Clear();

  private:
    [[noreturn]] static void TooLong();
    std::unique_ptr<char[]> m_own;
    const char* m_data = "";
    uint32_t m_size = 0;
};

// The children or the attributes of a node. A parse puts every node's list
// into blocks the tree keeps (borrowed), so it makes no allocation per node
// and freeing the tree frees no list one by one; the first change copies a
// borrowed list into storage of its own.
template <class T> class TXMLPtrList {
  public:
    TXMLPtrList() = default;
    TXMLPtrList(const TXMLPtrList&) = delete;
    TXMLPtrList& operator=(const TXMLPtrList&) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* const* begin() const { return m_data; }
    T* const* end() const { return m_data + m_size; }
    T* operator[](size_t i) const { return m_data[i]; }
    T* front() const { return m_data[0]; }

    // Points at Size pointers that outlive the list; the list must be empty.
    void Borrow(T* const* data, size_t size) {
        m_data = data;
        m_size = size;
    }
    void push_back(T* t) {
        Own();
        m_own.push_back(t);
        Sync();
    }
    void erase(size_t at) {
        Own();
        m_own.erase(m_own.begin() + static_cast<ptrdiff_t>(at));
        Sync();
    }
    // Empties the list and gives its storage back.
    void Clear() {
        std::vector<T*>().swap(m_own);
        m_data = nullptr;
        m_size = 0;
    }
    // The pointers, moved out; the list is left empty.
    std::vector<T*> Take() {
        Own();
        std::vector<T*> out = std::move(m_own);
        Clear();
        return out;
    }

  private:
    void Own() {
        if (m_data != m_own.data() || m_size != m_own.size())
            m_own.assign(m_data, m_data + m_size);
    }
    void Sync() {
        m_data = m_own.data();
        m_size = m_own.size();
    }

    T* const* m_data = nullptr;
    size_t m_size = 0;
    std::vector<T*> m_own;
};

} // namespace xmldetail

// The value of a node or attribute: an 8-bit string or a 32-bit signed
// integer (written in decimal). A default value is the empty string; a parse
// gives strings only.
class TtavXMLValue {
  public:
    TtavXMLValue() = default;
    TtavXMLValue(std::string s) : m_string(std::move(s)) {}
    TtavXMLValue(std::string_view s) : m_string(s) {}
    TtavXMLValue(const char* s) : m_string(s) {}
    TtavXMLValue(int32_t i) : m_int(i), m_isInteger(true) {}

    bool IsInteger() const { return m_isInteger; }
    bool IsString() const { return !m_isInteger; }
    // Equals the empty string (an integer is never empty).
    bool IsEmpty() const { return !m_isInteger && m_string.empty(); }
    // The text of the value: the string itself, or the decimal form of the integer.
    std::string AsString() const;
    // The integer, or the string read as a decimal integer (EConvertError if it is none).
    int32_t AsInteger() const;
    operator std::string() const { return AsString(); }

    // Same kind and content; a string and an integer compare by their text.
    friend bool operator==(const TtavXMLValue& a, const TtavXMLValue& b);
    friend bool operator==(const TtavXMLValue& a, const std::string& b) {
        return a.AsString() == b;
    }
    friend bool operator==(const TtavXMLValue& a, const char* b) { return a.AsString() == b; }

  private:
    std::string m_string;
    int32_t m_int = 0;
    bool m_isInteger = false;
};

// Room for the decimal text of an integer value.
using TtavXMLNumberText = char[12];

// How a node's value is written.
enum TtavXMLValueKind : uint8_t { vkText = 0, vkCData = 1 };

class TtavXMLAttribute {
  public:
    // Attributes of a tree are made by TtavXMLNode::AddAttribute.
    TtavXMLAttribute() = default;
    TtavXMLAttribute(std::string_view name, const TtavXMLValue& value);

    std::string GetName() const { return std::string(m_name.View()); }
    std::string_view NameView() const { return m_name.View(); }
    TtavXMLValue GetValue() const;
    void SetValue(const TtavXMLValue& value);
    // The text of the value, as the writer writes it before escaping.
    std::string ValueText() const;
    // The same text without a copy of a string value; an integer is written
    // into Buffer. Valid while the attribute and Buffer are unchanged.
    std::string_view ValueView(TtavXMLNumberText& buffer) const;

  private:
    friend class TtavXMLNode;
    friend class TtavXMLTree;
    xmldetail::TXMLText m_name;
    xmldetail::TXMLText m_text; // the string value, or unused for an integer
    int32_t m_int = 0;
    bool m_isInteger = false;
};

class TtavXMLNode {
  protected:
    struct Key {};

  public:
    // Nodes are made by AddChild or a parse; Key keeps the constructor to the tree.
    TtavXMLNode(Key, TtavXMLTree* tree, TtavXMLNode* parent);
    TtavXMLNode(const TtavXMLNode&) = delete;
    TtavXMLNode& operator=(const TtavXMLNode&) = delete;
    virtual ~TtavXMLNode();

    std::string GetName() const { return std::string(m_name.View()); }
    std::string_view NameView() const { return m_name.View(); }
    void SetName(std::string_view name) { m_name.Assign(name); }

    TtavXMLValue GetValue() const;
    // Replaces the value; the value kind stays.
    void SetValue(const TtavXMLValue& value);
    // The text of the value (an integer in decimal).
    std::string ValueText() const;
    // The same text without a copy of a string value; an integer is written
    // into Buffer. Valid while the node and Buffer are unchanged.
    std::string_view ValueView(TtavXMLNumberText& buffer) const;
    TtavXMLValueKind ValueKind() const { return m_valueKind; }
    void SetValueKind(TtavXMLValueKind kind) { m_valueKind = kind; }

    // The node that holds this one in its children; none for the tree.
    TtavXMLNode* GetParent() const { return m_parent; }
    TtavXMLTree* GetTree() const { return m_tree; }

    // Children, in document order.
    TtavXMLNode* AddChild(std::string_view name, const TtavXMLValue& value);
    TtavXMLNode* AddChild(std::string_view name);
    // The first direct child whose name equals Name byte for byte; none if there is none.
    TtavXMLNode* FindChild(std::string_view name) const;
    TtavXMLNode* ForceChild(std::string_view name);
    // Frees Child with its subtree and returns this node; none (and nothing
    // changed) if Child is not a child of this node.
    TtavXMLNode* DeleteChild(TtavXMLNode* child);
    void DeleteChildNamed(std::string_view name);
    void ClearChildren();
    TtavXMLNode* FirstChild() const;
    // The node after this one in its parent's children; none for the last one
    // and for a node without parent. Constant time.
    TtavXMLNode* NextSibling() const;
    // The next sibling with the same name as this node, or none.
    TtavXMLNode* NextSiblingSameName() const;
    size_t ChildCount() const { return m_children.size(); }
    // ERangeError when Index is out of range.
    TtavXMLNode* Child(size_t index) const;

    // Attributes, in the order they were added.
    // Appends an attribute without looking for one of the same name.
    TtavXMLAttribute* AddAttribute(std::string_view name, const TtavXMLValue& value);
    TtavXMLAttribute* FindAttribute(std::string_view name) const;
    TtavXMLAttribute* ForceAttribute(std::string_view name);
    void ClearAttributes();
    size_t AttributeCount() const { return m_attributes.size(); }
    // ERangeError when Index is out of range.
    TtavXMLAttribute* Attribute(size_t index) const;

    // Walks down by child names; only the last name may also be an attribute.
    // A missing path gives the empty string.
    TtavXMLValue GetPathValue(std::initializer_list<std::string_view> names) const;
    TtavXMLValue GetPathValue(const std::vector<std::string>& names) const;
    // The value of the first child called Name, else of the attribute Name,
    // else the empty string.
    TtavXMLValue GetChildValue(std::string_view name) const;

    // This node written at depth 0: two blanks per level, CR LF line ends,
    // attributes sorted by name, empty elements self-closed.
    std::string AsXML() const;

  protected:
    // Builds this node's content from the tree's tokens of the last parse.
    virtual void BuildFromTokens();

  private:
    friend class TtavXMLTree;
    friend struct xmldetail::TXMLNodeSlot;
    template <class Names> TtavXMLValue PathValue(const Names& names) const;
    void Release();

    TtavXMLTree* m_tree;
    TtavXMLNode* m_parent;
    uint32_t m_index = 0; // position in the parent's children
    TtavXMLValueKind m_valueKind = vkText;
    bool m_valueIsInteger = false;
    int32_t m_valueInt = 0;
    xmldetail::TXMLText m_name;
    xmldetail::TXMLText m_value;
    xmldetail::TXMLPtrList<TtavXMLNode> m_children;
    xmldetail::TXMLPtrList<TtavXMLAttribute> m_attributes;
};

namespace xmldetail {
struct TXMLToken;
template <class T> class TXMLPool;
template <class T> class TXMLPtrArena;
} // namespace xmldetail

// The document. Its children are the top-level elements, so the document
// element is FirstChild(); its name is "root" once a parse has run.
class TtavXMLTree : public TtavXMLNode {
  public:
    // An empty tree: no name, empty value, no children.
    TtavXMLTree();
    ~TtavXMLTree() override;

    // Parses Text after removing its XML declaration. A text without any
    // token fails with EListError "List index out of bounds (0)".
    static std::unique_ptr<TtavXMLTree> CreateFromText(std::string_view text);
    // An empty tree that runs LoadFromFile.
    static std::unique_ptr<TtavXMLTree> CreateFromFile(const std::string& fileName);
    // The parse LoadFromFile makes of a file's text, for text already read
    // (no declaration is removed).
    static std::unique_ptr<TtavXMLTree> CreateFromFileText(std::string text);

    // Replaces the content by the parse of the file (no declaration is
    // removed). EFileError "Cannot open file %s" when it cannot be read.
    void LoadFromFile(const std::string& fileName);

  protected:
    void BuildFromTokens() override;

  private:
    friend class TtavXMLNode;
    // Takes Text (already stripped of its declaration, if wanted) as the parse
    // buffer, normalises its line ends and builds the tree from it.
    void Parse(std::string text);
    void Tokenize();
    TtavXMLNode* NewNode(TtavXMLNode* parent);
    // A node of Parent that is not yet in Parent's children (the build links it).
    TtavXMLNode* NewUnlinkedNode(TtavXMLNode* parent);
    TtavXMLAttribute* NewAttribute();
    // Frees the nodes with their subtrees.
    void FreeSubtrees(std::vector<TtavXMLNode*> pending);
    void FreeAttributes(TtavXMLNode* node);

    std::string m_text; // the normalised text of the last parse; names and values point into it
    std::unique_ptr<std::vector<xmldetail::TXMLToken>> m_tokens;
    std::unique_ptr<xmldetail::TXMLPool<xmldetail::TXMLNodeSlot>> m_nodes;
    std::unique_ptr<xmldetail::TXMLPool<TtavXMLAttribute>> m_attributePool;
    std::vector<TtavXMLAttribute*> m_scratch; // attributes of the tag being parsed
    // The blocks of the lists a parse borrows; emptied with the next parse.
    std::unique_ptr<xmldetail::TXMLPtrArena<TtavXMLNode>> m_childBlocks;
    std::unique_ptr<xmldetail::TXMLPtrArena<TtavXMLAttribute>> m_attributeBlocks;
};

} // namespace diradev
