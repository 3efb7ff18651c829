// IStringList: the general-purpose list of strings, each with at most one
// attached object. Insertion order is kept; Sort reorders once. Searching and
// sorting ignore case and follow the user's locale (CompareText).
#pragma once

#include "core/Interface.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace diradev {

class IStringList;

// The value record the list attaches for the Integer / String / Interface
// operations. Only an object of exactly this class counts as one; the list
// always owns the records it holds.
class TStringListValue final : public TObject {
  public:
    int32_t Integer = 0;
    std::string String;
    RefPtr<IInterface> Interface;
};

// Negative, zero or positive as entry index1 sorts before, with or after entry index2.
using TStringListSortCompare =
    std::function<int32_t(IStringList& list, int32_t index1, int32_t index2)>;

class IStringList : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{216C9319-290D-11D5-A4BC-0060979C61D9}");

    virtual std::string GetItem(int32_t index) = 0;
    virtual void SetItem(int32_t index, const std::string& s) = 0;
    virtual TObject* GetObject(int32_t index) = 0;
    virtual void SetObject(int32_t index, TObject* obj) = 0;
    virtual int32_t GetInteger(int32_t index) = 0;
    virtual void SetInteger(int32_t index, int32_t value) = 0;
    virtual std::string GetString(int32_t index) = 0;
    virtual void SetString(int32_t index, const std::string& value) = 0;
    virtual RefPtr<IInterface> GetInterface(int32_t index) = 0;
    virtual void SetInterface(int32_t index, const RefPtr<IInterface>& value) = 0;
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& s) = 0;
    virtual std::string GetCommaText() = 0;
    virtual void SetCommaText(const std::string& s) = 0;
    virtual bool GetFreeObjects() = 0;
    virtual void SetFreeObjects(bool value) = 0;
    virtual int32_t Count() = 0;
    virtual void Add(const std::string& s) = 0;
    virtual void AddObject(const std::string& s, TObject* obj) = 0;
    virtual void AddInteger(const std::string& s, int32_t value) = 0;
    virtual void AddString(const std::string& s, const std::string& value) = 0;
    virtual void AddInterface(const std::string& s, const RefPtr<IInterface>& value) = 0;
    virtual void Insert(int32_t index, const std::string& s) = 0;
    virtual void Delete(int32_t index) = 0;
    virtual void SaveToFile(const std::string& fileName) = 0;
    virtual void LoadFromFile(const std::string& fileName) = 0;
    virtual void Sort() = 0;
    virtual void CustomSort(const TStringListSortCompare& compare) = 0;
    virtual int32_t IndexOf(const std::string& s) = 0;
    virtual void Clear() = 0;
};

// The implementation; other code reaches it only through IStringList.
class TSafeStringList final : public TInterfacedObject<IStringList> {
  public:
    TSafeStringList() = default;

    std::string GetItem(int32_t index) override;
    void SetItem(int32_t index, const std::string& s) override;
    TObject* GetObject(int32_t index) override;
    void SetObject(int32_t index, TObject* obj) override;
    int32_t GetInteger(int32_t index) override;
    void SetInteger(int32_t index, int32_t value) override;
    std::string GetString(int32_t index) override;
    void SetString(int32_t index, const std::string& value) override;
    RefPtr<IInterface> GetInterface(int32_t index) override;
    void SetInterface(int32_t index, const RefPtr<IInterface>& value) override;
    std::string GetText() override;
    void SetText(const std::string& s) override;
    std::string GetCommaText() override;
    void SetCommaText(const std::string& s) override;
    bool GetFreeObjects() override { return m_freeObjects; }
    void SetFreeObjects(bool value) override { m_freeObjects = value; }
    int32_t Count() override { return static_cast<int32_t>(m_entries.size()); }
    void Add(const std::string& s) override;
    void AddObject(const std::string& s, TObject* obj) override;
    void AddInteger(const std::string& s, int32_t value) override;
    void AddString(const std::string& s, const std::string& value) override;
    void AddInterface(const std::string& s, const RefPtr<IInterface>& value) override;
    void Insert(int32_t index, const std::string& s) override;
    void Delete(int32_t index) override;
    void SaveToFile(const std::string& fileName) override;
    void LoadFromFile(const std::string& fileName) override;
    void Sort() override;
    void CustomSort(const TStringListSortCompare& compare) override;
    int32_t IndexOf(const std::string& s) override;
    void Clear() override;

  protected:
    ~TSafeStringList() override;

  private:
    struct TEntry {
        std::string Text;
        TObject* Object = nullptr; // owned as FreeObjects and the record rule say
    };

    size_t CheckIndex(int32_t index) const;
    void CheckRoom() const;
    // Whether releasing obj from an entry must destroy it.
    bool Owns(const TObject* obj) const;
    // Takes the entry's attachment off and destroys it if the list owns it.
    void ReleaseAttachment(TEntry& entry);
    void Attach(size_t at, TObject* obj);
    void AttachValue(int32_t index, std::unique_ptr<TStringListValue> value);
    void AppendValue(const std::string& s, std::unique_ptr<TStringListValue> value);
    const TStringListValue* ValueAt(int32_t index) const;
    void QuickSort(int32_t low, int32_t high, const TStringListSortCompare& compare);
    void Exchange(int32_t i, int32_t j);

    std::vector<TEntry> m_entries;
    bool m_freeObjects = false;
};

// A new, empty list with FreeObjects false.
RefPtr<IStringList> NewStringList();

} // namespace diradev
