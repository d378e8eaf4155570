// The ad objects' events and their arguments, in the shape of a mobile ads SDK.
//
// An AdEvent is a list of handlers called in the order they were added. The
// ad layer raises every event on the main thread, at the one point in the
// frame where the network's queued notices are delivered (AdNetwork.h), so a
// handler may touch scene objects. Handlers may add or remove handlers of the
// same event while it is raised; the change applies from the next raise.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AdFailedToLoadEventArgs {
    std::string Message;
};

// What a rewarded video grants when it has been watched to the end.
struct Reward {
    std::string Type;
    double Amount = 0;
};

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler h) {
        m_handlers.push_back({++m_nextId, std::move(h)});
        return m_nextId;
    }
    void Remove(int id) { std::erase_if(m_handlers, [id](const Entry& e) { return e.id == id; }); }
    void Clear() { m_handlers.clear(); }
    size_t Count() const { return m_handlers.size(); }

    void Raise(Args... args) const {
        std::vector<Entry> copy = m_handlers;
        for (auto& e : copy) e.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> m_handlers;
    int m_nextId = 0;
};

}  // namespace engine
