/*
 * Keeps an event's listeners and calls them in order. Since both lists are copied before the first
 * call, a code listener removed during Invoke still runs in that round, and one added waits for
 * the next.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

int UiEvent::AddListener(Listener f) {
    int id = m_nextId++;
    m_listeners.push_back({id, std::move(f)});
    return id;
}

void UiEvent::RemoveListener(int id) {
    std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
}

void UiEvent::RemoveAllListeners() { m_listeners.clear(); }

void UiEvent::Invoke() {
    std::vector<PersistentCall> calls = m_persistent;
    std::vector<Entry> listeners = m_listeners;
    for (const PersistentCall& c : calls) {
        // A call that fails is logged and the rest still run; the target is looked up only to word
        // the warning.
        if (c.Invoke()) continue;
        Component* t = c.target.Get();
        LogWarning("Listener " + c.method + " was not called: " +
                   (t ? "no such operation on " + t->GetClass().name + " of " + t->gameObject()->Path()
                      : std::string("its target is gone")));
    }
    for (const Entry& e : listeners)
        if (e.f) e.f();
}

}  // namespace engine
