// An event with two kinds of listeners, as a Button's onClick has:
//   persistent calls   filled by the scene loader (target component, operation,
//                      argument), invoked through the registry
//   code listeners     added with AddListener; RemoveAllListeners removes only these
// Invoke runs the persistent calls first, then the code listeners, each over a
// snapshot, so a listener may add or remove listeners safely.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/PersistentCall.h"

namespace engine {

class UiEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for RemoveListener.
    int AddListener(Listener f);
    void RemoveListener(int id);
    void RemoveAllListeners();
    void Invoke();

    std::vector<PersistentCall>& persistentCalls() { return m_persistent; }
    const std::vector<PersistentCall>& persistentCalls() const { return m_persistent; }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

private:
    struct Entry {
        int id;
        Listener f;
    };
    std::vector<PersistentCall> m_persistent;
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
};

}  // namespace engine
