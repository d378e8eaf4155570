// The ad network's own thread, on a clock the main thread gives it.
//
// Jobs are posted with the time (the engine's real time since start) at which
// they are due; the worker runs each once the main thread's clock has reached
// it, in order of due time, then of posting. AdvanceTo(now) publishes the
// clock and waits until every job due by then has run (it does not wait for
// later ones), so a headless run, whose real time steps with its frames, sees
// the same jobs done in the same frame on every machine. The wait is bounded:
// a worker that does not answer in time leaves its jobs for a later frame
// instead of freezing this one.
//
// Jobs must not touch engine or game state: they compute, read files of
// their own and hand results to the main thread (HouseAdNetwork keeps them
// under a lock and delivers them on the main thread).
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

class AdWorker {
public:
    AdWorker();
    ~AdWorker();  // stops the thread; jobs not yet run are dropped
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    void Post(double due, std::function<void()> job);
    // False when the wait ran out before the jobs due by `now` were done.
    bool AdvanceTo(double now, std::chrono::milliseconds maxWait);
    std::thread::id threadId() const { return m_thread.get_id(); }

private:
    void Loop();
    bool DueLocked() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::map<std::pair<double, uint64_t>, std::function<void()>> m_jobs;
    uint64_t m_seq = 0;
    double m_now = -1e300;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace engine
