#include "foundation/ListenerDef.h"

#include "core/Checked.h"
#include "platform/Guid.h"

#include <limits>

namespace diradev {

void TListenerManager::AddListener(std::string& id, TListenerCallback callback) {
    if (m_listeners.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw EIntOverflow("Integer overflow");
    std::string key = id.empty() ? NewGuid().ToString() : id;
    m_listeners.push_back(TListenRec{std::move(callback), key, std::make_shared<bool>(true)});
    id = std::move(key);
}

void TListenerManager::RemoveListener(const std::string& id) {
    size_t i = 0;
    while (i < m_listeners.size()) {
        if (m_listeners[i].ID == id) {
            *m_listeners[i].Registered = false;
            m_listeners.erase(m_listeners.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void TListenerManager::BeginUpdate() {
    m_updateDepth = CheckedAdd(m_updateDepth, int32_t{1});
}

void TListenerManager::EndUpdate() {
    m_updateDepth = CheckedSub(m_updateDepth, int32_t{1});
    if (m_updateDepth == 0)
        Notify();
}

// The listeners are called from a copy of the array taken at the start, so
// that callbacks may add or remove listeners (their own included) while the
// walk goes on: a listener added meanwhile is not called this time, and one
// removed meanwhile is skipped once its removal is seen. The manager keeps
// itself alive for the walk, in case a callback drops the last reference.
void TListenerManager::Notify() {
    if (m_updateDepth != 0 || m_listeners.empty())
        return;
    RefPtr<IListenerManager> self(this);
    const std::vector<TListenRec> snapshot = m_listeners;
    for (const TListenRec& rec : snapshot) {
        if (*rec.Registered && rec.Callback)
            rec.Callback(m_subject);
    }
}

RefPtr<IListenerManager> NewListenerManager(IInterface* subject) {
    return MakeRef<TListenerManager>(subject);
}

} // namespace diradev
