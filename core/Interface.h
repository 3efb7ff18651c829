// Reference-counted interfaces: the identifier type, the base interface, the
// counting implementation and the one smart pointer that holds them all.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace diradev {

// A 128-bit interface or object identifier, written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};

    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;

    // Usable at compile time: a malformed literal fails the build.
    static constexpr TGUID Parse(std::string_view text) {
        if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
            text[14] != '-' || text[19] != '-' || text[24] != '-')
            throw std::invalid_argument("malformed GUID text");
        TGUID g;
        g.D1 = static_cast<uint32_t>(Hex(text, 1, 8));
        g.D2 = static_cast<uint16_t>(Hex(text, 10, 4));
        g.D3 = static_cast<uint16_t>(Hex(text, 15, 4));
        g.D4[0] = static_cast<uint8_t>(Hex(text, 20, 2));
        g.D4[1] = static_cast<uint8_t>(Hex(text, 22, 2));
        for (int i = 0; i < 6; ++i)
            g.D4[2 + i] = static_cast<uint8_t>(Hex(text, 25 + 2 * i, 2));
        return g;
    }

    // The 38-character braced form with upper-case digits.
    std::string ToString() const {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string s = "{";
        auto put = [&](uint64_t v, int n) {
            for (int i = n - 1; i >= 0; --i)
                s += digits[(v >> (4 * i)) & 0xF];
        };
        put(D1, 8);
        s += '-';
        put(D2, 4);
        s += '-';
        put(D3, 4);
        s += '-';
        put(D4[0], 2);
        put(D4[1], 2);
        s += '-';
        for (int i = 2; i < 8; ++i)
            put(D4[i], 2);
        s += '}';
        return s;
    }

  private:
    static constexpr uint64_t Hex(std::string_view t, size_t at, size_t n) {
        uint64_t v = 0;
        for (size_t i = at; i < at + n; ++i) {
            char c = t[i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
            if (d < 0)
                throw std::invalid_argument("malformed GUID text");
            v = v * 16 + static_cast<uint64_t>(d);
        }
        return v;
    }
};

// The reference-counting base every interface derives from: query by
// identifier, add a reference, release one.
class IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{00000000-0000-0000-C000-000000000046}");

    // On success stores a new counted reference of the asked-for interface in *obj.
    virtual bool QueryInterface(const TGUID& iid, void** obj) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

  protected:
    virtual ~IInterface() = default;
};

struct AdoptRef {};

// Intrusive smart pointer for anything with AddRef/Release.
template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_p(p) {
        if (m_p)
            m_p->AddRef();
    }
    RefPtr(T* p, AdoptRef) : m_p(p) {}
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : m_p(o.detach()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Gives up the reference without releasing it.
    T* detach() { return std::exchange(m_p, nullptr); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // The object's interface U, or empty when it has none.
    template <class U> RefPtr<U> Query() const {
        void* out = nullptr;
        if (m_p && m_p->QueryInterface(U::IID, &out))
            return RefPtr<U>(static_cast<U*>(out), AdoptRef{});
        return {};
    }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_p == b.m_p; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_p == nullptr; }

  private:
    T* m_p = nullptr;
};

// Counting implementation of one or more interfaces. The object is destroyed
// with its last reference; create it with MakeRef.
template <class... Interfaces> class TInterfacedObject : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0);
    static_assert((std::is_base_of_v<IInterface, Interfaces> && ...));

  public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;

    bool QueryInterface(const TGUID& iid, void** obj) override {
        *obj = nullptr;
        if (iid == IInterface::IID) {
            *obj = static_cast<IInterface*>(static_cast<First*>(this));
        } else {
            ((*obj == nullptr && iid == Interfaces::IID
                  ? (void)(*obj = static_cast<Interfaces*>(this))
                  : (void)0),
             ...);
        }
        if (!*obj)
            return false;
        AddRef();
        return true;
    }
    int32_t AddRef() override {
        if (m_refCount == INT32_MAX)
            throw std::overflow_error("Reference count overflow");
        return ++m_refCount;
    }
    int32_t Release() override {
        int32_t left = --m_refCount;
        if (left == 0)
            delete this;
        return left;
    }
    int32_t RefCount() const { return m_refCount; }

  protected:
    ~TInterfacedObject() override = default;

  private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    int32_t m_refCount = 0;
};

// The one place where counted objects are allocated.
template <class T, class... Args> RefPtr<T> MakeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace diradev
