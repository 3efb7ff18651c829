// IListenerManager: the callbacks that want to hear when a figure list
// changes. Updates nest; only the EndUpdate that closes the last one notifies.
#pragma once

#include "core/Interface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace diradev {

// What a listener is called with: the subject the manager was made for (the
// figure list).
using TListenerCallback = std::function<void(IInterface* subject)>;

// A callback bound to an object and one of its methods.
template <class T> TListenerCallback ListenerMethod(T* object, void (T::*method)(IInterface*)) {
    return [object, method](IInterface* subject) { (object->*method)(subject); };
}

class IListenerManager : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{FA9A6469-42DF-4B1F-8E40-CE86CC8F13B3}");

    // An empty id is replaced by a new GUID text, which the caller gets back.
    virtual void AddListener(std::string& id, TListenerCallback callback) = 0;
    virtual void RemoveListener(const std::string& id) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Notify() = 0;
};

struct TListenRec {
    TListenerCallback Callback;
    std::string ID;
    // Cleared when the listener is removed, so that a notification already
    // under way skips it.
    std::shared_ptr<bool> Registered;
};

class TListenerManager final : public TInterfacedObject<IListenerManager> {
  public:
    explicit TListenerManager(IInterface* subject) : m_subject(subject) {}

    void AddListener(std::string& id, TListenerCallback callback) override;
    void RemoveListener(const std::string& id) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void Notify() override;

    int32_t UpdateDepth() const { return m_updateDepth; }
    int32_t ListenerCount() const { return static_cast<int32_t>(m_listeners.size()); }

  private:
    IInterface* m_subject; // not counted: the subject owns the manager
    int32_t m_updateDepth = 0;
    std::vector<TListenRec> m_listeners;
};

// A new manager bound to subject (not kept alive by it), with no listeners.
RefPtr<IListenerManager> NewListenerManager(IInterface* subject);

} // namespace diradev
