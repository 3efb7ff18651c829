#include "foundation/StringHash.h"

#include "core/Checked.h"

#include <utility>

namespace diradev {

TSafeStringHash::~TSafeStringHash() {
    TSafeStringHash::Clear();
}

// The byte sum is taken in 64 bits, which no key can overflow, so the bucket is
// the true sum modulo Capacity for keys of any length.
int32_t TSafeStringHash::HashOf(const std::string& key) const {
    uint64_t sum = 0;
    for (char c : key)
        sum += static_cast<unsigned char>(c);
    return static_cast<int32_t>(sum % static_cast<uint64_t>(m_capacity));
}

THashPair* TSafeStringHash::FindPair(const std::string& key, bool create) {
    int32_t b = 0;
    if (!m_index.empty()) {
        auto it = m_index.find(key);
        if (it != m_index.end())
            return it->second;
    } else if (m_buckets) {
        b = HashOf(key);
        for (THashPair* p = m_buckets[static_cast<size_t>(b)]; p; p = p->Next) {
            if (p->Key == key)
                return p;
        }
    }
    if (!create)
        return nullptr;
    // Everything that can fail happens before the table changes.
    auto pair = std::make_unique<THashPair>();
    pair->Key = key;
    const int32_t count = CheckedAdd(m_count, int32_t{1});
    if (static_cast<int64_t>(m_capacity) * 3 / 4 < count)
        Grow();
    b = HashOf(key);
    if (!m_index.empty())
        m_index.emplace(pair->Key, pair.get());
    m_count = count;
    // New keys go in front of their chain.
    pair->Next = m_buckets[static_cast<size_t>(b)];
    m_buckets[static_cast<size_t>(b)] = pair.get();
    THashPair* added = pair.release();
    if (m_index.empty() && m_count >= IndexFrom)
        BuildIndex();
    return added;
}

void TSafeStringHash::BuildIndex() {
    // Built aside, so that running out of memory leaves the chains to walk.
    std::unordered_map<std::string_view, THashPair*> index;
    index.reserve(static_cast<size_t>(m_capacity));
    for (int32_t i = 0; i < m_capacity; ++i)
        for (THashPair* p = m_buckets[static_cast<size_t>(i)]; p; p = p->Next)
            index.emplace(p->Key, p);
    m_index = std::move(index);
}

void TSafeStringHash::Grow() {
    const int32_t capacity =
        m_capacity == 0 ? 7 : CheckedAdd(CheckedMul(m_capacity, int32_t{2}), int32_t{1});
    auto buckets = std::make_unique<THashPair*[]>(static_cast<size_t>(capacity));
    const int32_t oldCapacity = m_capacity;
    m_capacity = capacity;
    // Nodes are pushed in front of their new chain, in old bucket order.
    for (int32_t i = 0; i < oldCapacity; ++i) {
        THashPair* p = m_buckets[static_cast<size_t>(i)];
        while (p) {
            THashPair* next = p->Next;
            size_t b = static_cast<size_t>(HashOf(p->Key));
            p->Next = buckets[b];
            buckets[b] = p;
            p = next;
        }
    }
    m_buckets = std::move(buckets);
}

void TSafeStringHash::DisposePair(THashPair* pair) {
    std::unique_ptr<THashPair> dead(pair);
    dead->Interface.reset();
    if (m_freeObjects)
        std::unique_ptr<TObject>(std::exchange(dead->Object, nullptr)).reset();
}

bool TSafeStringHash::Exists(const std::string& key) {
    return FindPair(key, false) != nullptr;
}

void TSafeStringHash::SetExists(const std::string& key, bool value) {
    if (value) {
        FindPair(key, true);
        return;
    }
    if (!m_buckets)
        return;
    THashPair** link = &m_buckets[static_cast<size_t>(HashOf(key))];
    while (*link) {
        THashPair* p = *link;
        if (p->Key == key) {
            // Unlinked and counted off before its values go, so that a
            // destructor run by the release sees a consistent map.
            *link = p->Next;
            --m_count;
            m_index.erase(p->Key);
            DisposePair(p);
            return;
        }
        link = &p->Next;
    }
}

std::string TSafeStringHash::GetString(const std::string& key) {
    THashPair* p = FindPair(key, false);
    return p ? p->String : std::string();
}

void TSafeStringHash::SetString(const std::string& key, const std::string& value) {
    FindPair(key, true)->String = value;
}

int32_t TSafeStringHash::GetInteger(const std::string& key) {
    THashPair* p = FindPair(key, false);
    return p ? p->Integer : 0;
}

void TSafeStringHash::SetInteger(const std::string& key, int32_t value) {
    FindPair(key, true)->Integer = value;
}

TObject* TSafeStringHash::GetObject(const std::string& key) {
    THashPair* p = FindPair(key, false);
    return p ? p->Object : nullptr;
}

// The previous object is never freed here, whatever FreeObjects says.
void TSafeStringHash::SetObject(const std::string& key, TObject* obj) {
    FindPair(key, true)->Object = obj;
}

RefPtr<IInterface> TSafeStringHash::GetInterface(const std::string& key) {
    THashPair* p = FindPair(key, false);
    return p ? p->Interface : RefPtr<IInterface>();
}

void TSafeStringHash::SetInterface(const std::string& key, const RefPtr<IInterface>& value) {
    THashPair* p = FindPair(key, true);
    // The old reference is released after the new one is in place.
    RefPtr<IInterface> old = std::exchange(p->Interface, value);
}

RefPtr<IStringList> TSafeStringHash::GetKeys() {
    RefPtr<IStringList> keys = NewStringList();
    for (int32_t i = 0; i < m_capacity; ++i) {
        for (THashPair* p = m_buckets[static_cast<size_t>(i)]; p; p = p->Next)
            keys->Add(p->Key);
    }
    return keys;
}

void TSafeStringHash::Clear() {
    // The map is empty before the first value is released; the nodes then go
    // bucket by bucket, each chain from its head.
    std::unique_ptr<THashPair*[]> buckets = std::move(m_buckets);
    const int32_t capacity = std::exchange(m_capacity, 0);
    m_count = 0;
    m_index.clear();
    for (int32_t i = 0; i < capacity; ++i) {
        THashPair* p = std::exchange(buckets[static_cast<size_t>(i)], nullptr);
        while (p) {
            THashPair* next = p->Next;
            DisposePair(p);
            p = next;
        }
    }
}

RefPtr<IStringHash> NewStringHash() {
    return MakeRef<TSafeStringHash>();
}

} // namespace diradev
