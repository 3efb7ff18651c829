#include "foundation/StringList.h"

#include "core/Exception.h"
#include "platform/Collation.h"
#include "platform/Files.h"

#include <cstdint>
#include <limits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace diradev {

namespace {

bool IsValueRecord(const TObject* obj) {
    return obj && typeid(*obj) == typeid(TStringListValue);
}

bool IsBlank(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

bool NeedsQuotes(const std::string& s) {
    for (char c : s) {
        if (IsBlank(c) || c == '"' || c == ',')
            return true;
    }
    return false;
}

constexpr size_t MaxListEntries = static_cast<size_t>(std::numeric_limits<int32_t>::max());

void CheckLength(size_t n) {
    if (n > MaxListEntries)
        throw EListError(Format("List capacity out of bounds (%zu)", n));
}

// Lines end at CR LF, a lone CR or a lone LF; a byte 0 ends the text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && text[i] != '\0') {
        size_t start = i;
        while (i < n && text[i] != '\0' && text[i] != '\r' && text[i] != '\n')
            ++i;
        lines.emplace_back(text, start, i - start);
        if (i < n && text[i] == '\r')
            ++i;
        if (i < n && text[i] == '\n')
            ++i;
    }
    return lines;
}

// Fields are separated by commas and by blanks (codes 1 to 32); double quotes
// quote a field, a doubled one inside stands for one. A byte 0 ends the text,
// as it ends the text of SetText.
std::vector<std::string> SplitCommaText(const std::string& text) {
    std::vector<std::string> fields;
    size_t n = text.find('\0');
    if (n == std::string::npos)
        n = text.size();
    size_t p = 0;
    auto skipBlanks = [&] {
        while (p < n && IsBlank(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string field;
        if (text[p] == '"') {
            ++p;
            bool closed = false;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    closed = true;
                    break;
                }
                field += text[p++];
            }
            // An unclosed field runs to the end of the text, less its last character.
            if (!closed && !field.empty())
                field.pop_back();
        } else {
            size_t start = p;
            while (p<n&& static_cast<unsigned char>(text[p])> 32 && text[p] != ',')
                ++p;
            field.assign(text, start, p - start);
        }
        fields.push_back(std::move(field));
        skipBlanks();
        if (p < n && text[p] == ',') {
            if (p == n - 1)
                fields.emplace_back();
            ++p;
            skipBlanks();
        }
    }
    return fields;
}

// Destroys an attachment the list owns.
void Dispose(TObject* obj) {
    std::unique_ptr<TObject> dead(obj);
}

} // namespace

TSafeStringList::~TSafeStringList() {
    Clear();
}

size_t TSafeStringList::CheckIndex(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        throw EListError(Format("List index out of bounds (%d)", index));
    return static_cast<size_t>(index);
}

void TSafeStringList::CheckRoom() const {
    CheckLength(m_entries.size() + 1);
}

bool TSafeStringList::Owns(const TObject* obj) const {
    return obj && (m_freeObjects || IsValueRecord(obj));
}

// The entry lets go of its attachment before the attachment is destroyed, so a
// destructor that looks at the list never sees a dangling pointer.
void TSafeStringList::ReleaseAttachment(TEntry& entry) {
    TObject* old = std::exchange(entry.Object, nullptr);
    if (Owns(old))
        Dispose(old);
}

void TSafeStringList::Attach(size_t at, TObject* obj) {
    TObject* old = std::exchange(m_entries[at].Object, obj);
    if (Owns(old))
        Dispose(old);
}

void TSafeStringList::AttachValue(int32_t index, std::unique_ptr<TStringListValue> value) {
    size_t at = CheckIndex(index);
    Attach(at, value.release());
}

void TSafeStringList::AppendValue(const std::string& s, std::unique_ptr<TStringListValue> value) {
    CheckRoom();
    m_entries.push_back(TEntry{s, nullptr});
    m_entries.back().Object = value.release();
}

const TStringListValue* TSafeStringList::ValueAt(int32_t index) const {
    const TObject* obj = m_entries[CheckIndex(index)].Object;
    return IsValueRecord(obj) ? static_cast<const TStringListValue*>(obj) : nullptr;
}

std::string TSafeStringList::GetItem(int32_t index) {
    return m_entries[CheckIndex(index)].Text;
}

void TSafeStringList::SetItem(int32_t index, const std::string& s) {
    size_t at = CheckIndex(index);
    if (m_freeObjects && m_entries[at].Object) {
        TObject* old = std::exchange(m_entries[at].Object, nullptr);
        m_entries[at].Text = s;
        Dispose(old);
        return;
    }
    m_entries[at].Text = s;
}

TObject* TSafeStringList::GetObject(int32_t index) {
    return m_entries[CheckIndex(index)].Object;
}

void TSafeStringList::SetObject(int32_t index, TObject* obj) {
    size_t at = CheckIndex(index);
    // Attaching the object that is already there must not free it first.
    if (obj == m_entries[at].Object)
        return;
    // A value record belongs to the list that made it: attach a copy, so that
    // no record is ever held (and freed) twice.
    if (IsValueRecord(obj)) {
        AttachValue(index,
                    std::make_unique<TStringListValue>(*static_cast<TStringListValue*>(obj)));
        return;
    }
    Attach(at, obj);
}

int32_t TSafeStringList::GetInteger(int32_t index) {
    const TStringListValue* v = ValueAt(index);
    return v ? v->Integer : 0;
}

void TSafeStringList::SetInteger(int32_t index, int32_t value) {
    auto v = std::make_unique<TStringListValue>();
    v->Integer = value;
    AttachValue(index, std::move(v));
}

std::string TSafeStringList::GetString(int32_t index) {
    const TStringListValue* v = ValueAt(index);
    return v ? v->String : std::string();
}

void TSafeStringList::SetString(int32_t index, const std::string& value) {
    auto v = std::make_unique<TStringListValue>();
    v->String = value;
    AttachValue(index, std::move(v));
}

RefPtr<IInterface> TSafeStringList::GetInterface(int32_t index) {
    const TStringListValue* v = ValueAt(index);
    return v ? v->Interface : RefPtr<IInterface>();
}

void TSafeStringList::SetInterface(int32_t index, const RefPtr<IInterface>& value) {
    auto v = std::make_unique<TStringListValue>();
    v->Interface = value;
    AttachValue(index, std::move(v));
}

std::string TSafeStringList::GetText() {
    size_t total = 0;
    for (const TEntry& e : m_entries)
        total += e.Text.size() + 2;
    std::string out;
    out.reserve(total);
    for (const TEntry& e : m_entries) {
        out += e.Text;
        out += "\r\n";
    }
    return out;
}

void TSafeStringList::SetText(const std::string& s) {
    std::vector<std::string> lines = SplitLines(s);
    CheckLength(lines.size());
    std::vector<TEntry> fresh;
    fresh.reserve(lines.size());
    for (std::string& line : lines)
        fresh.push_back(TEntry{std::move(line), nullptr});
    Clear();
    m_entries = std::move(fresh);
}

std::string TSafeStringList::GetCommaText() {
    if (m_entries.size() == 1 && m_entries[0].Text.empty())
        return "\"\"";
    std::string out;
    for (const TEntry& e : m_entries) {
        if (NeedsQuotes(e.Text)) {
            out += '"';
            for (char c : e.Text) {
                if (c == '"')
                    out += '"';
                out += c;
            }
            out += '"';
        } else {
            out += e.Text;
        }
        out += ',';
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

void TSafeStringList::SetCommaText(const std::string& s) {
    std::vector<std::string> fields = SplitCommaText(s);
    CheckLength(fields.size());
    std::vector<TEntry> fresh;
    fresh.reserve(fields.size());
    for (std::string& field : fields)
        fresh.push_back(TEntry{std::move(field), nullptr});
    Clear();
    m_entries = std::move(fresh);
}

void TSafeStringList::Add(const std::string& s) {
    CheckRoom();
    m_entries.push_back(TEntry{s, nullptr});
}

void TSafeStringList::AddObject(const std::string& s, TObject* obj) {
    if (IsValueRecord(obj)) {
        AppendValue(s, std::make_unique<TStringListValue>(*static_cast<TStringListValue*>(obj)));
        return;
    }
    CheckRoom();
    m_entries.push_back(TEntry{s, obj});
}

void TSafeStringList::AddInteger(const std::string& s, int32_t value) {
    auto v = std::make_unique<TStringListValue>();
    v->Integer = value;
    AppendValue(s, std::move(v));
}

void TSafeStringList::AddString(const std::string& s, const std::string& value) {
    auto v = std::make_unique<TStringListValue>();
    v->String = value;
    AppendValue(s, std::move(v));
}

void TSafeStringList::AddInterface(const std::string& s, const RefPtr<IInterface>& value) {
    auto v = std::make_unique<TStringListValue>();
    v->Interface = value;
    AppendValue(s, std::move(v));
}

void TSafeStringList::Insert(int32_t index, const std::string& s) {
    if (index < 0 || static_cast<size_t>(index) > m_entries.size())
        throw EListError(Format("List index out of bounds (%d)", index));
    CheckRoom();
    m_entries.insert(m_entries.begin() + index, TEntry{s, nullptr});
}

void TSafeStringList::Delete(int32_t index) {
    size_t at = CheckIndex(index);
    TObject* old = std::exchange(m_entries[at].Object, nullptr);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
    if (Owns(old))
        Dispose(old);
}

void TSafeStringList::SaveToFile(const std::string& fileName) {
    WriteFileAtomic(fileName, GetText());
}

void TSafeStringList::LoadFromFile(const std::string& fileName) {
    SetText(ReadFile(fileName));
}

void TSafeStringList::Exchange(int32_t i, int32_t j) {
    // A caller's comparison may have changed the list under the sort.
    std::swap(m_entries[CheckIndex(i)], m_entries[CheckIndex(j)]);
}

namespace {

// Quicksort around the middle entry of the range, scanning from both ends. The
// scans stop at the range bounds, so an inconsistent comparison can misorder
// the entries but never run off the list. The two parts left after a partition
// are disjoint, so sorting the smaller by recursion and the larger by the loop
// gives the same result as any other order and keeps the stack shallow.
template <class Compare, class Swap>
void QuickSortRange(int32_t low, int32_t high, const Compare& compare, const Swap& exchange) {
    while (low < high) {
        int32_t i = low;
        int32_t j = high;
        int32_t p = low + (high - low) / 2;
        do {
            while (i < high && compare(i, p) < 0)
                ++i;
            while (j > low && compare(j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    exchange(i, j);
                // The pivot entry moved with the exchange.
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - low < high - i) {
            if (low < j)
                QuickSortRange(low, j, compare, exchange);
            low = i;
        } else {
            if (i < high)
                QuickSortRange(i, high, compare, exchange);
            high = j;
        }
    }
}

// From this many entries on, Sort collates each entry once into a sort key and
// compares the keys, which gives the same comparisons as collating pairs.
constexpr size_t SortKeysFrom = 16;

} // namespace

void TSafeStringList::QuickSort(int32_t low, int32_t high, const TStringListSortCompare& compare) {
    QuickSortRange(
        low, high, [&](int32_t a, int32_t b) { return compare(*this, a, b); },
        [&](int32_t a, int32_t b) { Exchange(a, b); });
}

void TSafeStringList::Sort() {
    if (m_entries.size() < 2)
        return;
    if (m_entries.size() < SortKeysFrom) {
        QuickSort(0, Count() - 1, [](IStringList& list, int32_t a, int32_t b) {
            auto& self = static_cast<TSafeStringList&>(list);
            return static_cast<int32_t>(CompareText(self.m_entries[self.CheckIndex(a)].Text,
                                                    self.m_entries[self.CheckIndex(b)].Text));
        });
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const TEntry& e : m_entries)
        keys.push_back(CompareTextKey(e.Text));
    QuickSortRange(
        0, Count() - 1,
        [&](int32_t a, int32_t b) {
            int c = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        },
        [&](int32_t a, int32_t b) {
            std::swap(m_entries[static_cast<size_t>(a)], m_entries[static_cast<size_t>(b)]);
            std::swap(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
        });
}

void TSafeStringList::CustomSort(const TStringListSortCompare& compare) {
    if (m_entries.size() < 2)
        return;
    if (!compare)
        throw EListError("No sort comparison given");
    QuickSort(0, Count() - 1, compare);
}

int32_t TSafeStringList::IndexOf(const std::string& s) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (CompareText(m_entries[i].Text, s) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void TSafeStringList::Clear() {
    // The list is empty before any attachment is destroyed; the attachments go
    // in index order.
    std::vector<TEntry> old = std::move(m_entries);
    m_entries.clear();
    for (TEntry& e : old)
        ReleaseAttachment(e);
}

RefPtr<IStringList> NewStringList() {
    return MakeRef<TSafeStringList>();
}

} // namespace diradev
