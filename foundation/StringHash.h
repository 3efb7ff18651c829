// IStringHash: a map from case-sensitive string keys to a record of values (a
// string, an integer, an object and an interface), each set and read on its
// own. Separately chained with a byte-sum hash; the bucket layout decides the
// order of GetKeys.
#pragma once

#include "core/Interface.h"
#include "foundation/Object.h"
#include "foundation/StringList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace diradev {

class IStringHash : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{E137900B-118C-11D5-A4B7-0060979C61D9}");

    virtual bool Exists(const std::string& key) = 0;
    virtual void SetExists(const std::string& key, bool value) = 0;
    virtual std::string GetString(const std::string& key) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual int32_t GetInteger(const std::string& key) = 0;
    virtual void SetInteger(const std::string& key, int32_t value) = 0;
    virtual TObject* GetObject(const std::string& key) = 0;
    virtual void SetObject(const std::string& key, TObject* obj) = 0;
    virtual RefPtr<IInterface> GetInterface(const std::string& key) = 0;
    virtual void SetInterface(const std::string& key, const RefPtr<IInterface>& value) = 0;
    virtual bool GetFreeObjects() = 0;
    virtual void SetFreeObjects(bool value) = 0;
    virtual RefPtr<IStringList> GetKeys() = 0;
    virtual void Clear() = 0;
};

// One key and its values; a node of a bucket's chain.
struct THashPair {
    std::string Key;
    std::string String;
    TObject* Object = nullptr;
    int32_t Integer = 0;
    RefPtr<IInterface> Interface;
    THashPair* Next = nullptr;
};

// The implementation. SetObject and Clear may be overridden by a derived map;
// the rest is fixed. Other code reaches it only through IStringHash.
class TSafeStringHash : public TInterfacedObject<IStringHash> {
  public:
    TSafeStringHash() = default;

    bool Exists(const std::string& key) override;
    void SetExists(const std::string& key, bool value) override;
    std::string GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;
    int32_t GetInteger(const std::string& key) override;
    void SetInteger(const std::string& key, int32_t value) override;
    TObject* GetObject(const std::string& key) override;
    void SetObject(const std::string& key, TObject* obj) override;
    RefPtr<IInterface> GetInterface(const std::string& key) override;
    void SetInterface(const std::string& key, const RefPtr<IInterface>& value) override;
    bool GetFreeObjects() override { return m_freeObjects; }
    void SetFreeObjects(bool value) override { m_freeObjects = value; }
    RefPtr<IStringList> GetKeys() override;
    void Clear() override;

    // Number of buckets (0, 7, 15, 31, ...) and of keys.
    int32_t Capacity() const { return m_capacity; }
    int32_t Count() const { return m_count; }
    // The bucket a key falls in at the current capacity; only while Capacity > 0.
    int32_t HashOf(const std::string& key) const;

  protected:
    // A derived map that overrides Clear must call it from its own destructor:
    // this destructor reaches only TSafeStringHash::Clear.
    ~TSafeStringHash() override;

    THashPair* FindPair(const std::string& key, bool create);
    void Grow();

  private:
    // Destroys a node taken out of the table, with what it holds.
    void DisposePair(THashPair* pair);
    void BuildIndex();

    // The byte sum puts keys made of similar bytes, such as figure numbers,
    // into a few long chains. From IndexFrom keys on, a second index finds a
    // key's node without walking its chain; the chains stay as they are, for
    // the order of GetKeys. Its keys are views of the nodes' own keys.
    static constexpr int32_t IndexFrom = 64;
    std::unordered_map<std::string_view, THashPair*> m_index;

    std::unique_ptr<THashPair*[]> m_buckets;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    bool m_freeObjects = false;
};

// A new, empty map (no buckets yet) with FreeObjects false.
RefPtr<IStringHash> NewStringHash();

} // namespace diradev
