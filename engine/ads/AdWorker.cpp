/*
 * Runs posted jobs on one thread, with a single mutex over the queue, clock and flags; m_wake
 * signals a new job, time or stop to the worker, and m_done tells AdvanceTo that a job has ended.
 */
#include "engine/ads/AdWorker.h"

namespace engine {

AdWorker::AdWorker() : m_thread([this] { Loop(); }) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void AdWorker::Post(double due, std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.emplace(std::make_pair(due, m_seq++), std::move(job));
    }
    m_wake.notify_all();
}

bool AdWorker::DueLocked() const { return !m_jobs.empty() && m_jobs.begin()->first.first <= m_now; }

bool AdWorker::AdvanceTo(double now, std::chrono::milliseconds maxWait) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_now = now;
    m_wake.notify_all();
    return m_done.wait_for(lock, maxWait, [this] { return !m_busy && !DueLocked(); });
}

void AdWorker::Loop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || DueLocked(); });
        if (m_stop) return;
        auto it = m_jobs.begin();
        std::function<void()> job = std::move(it->second);
        m_jobs.erase(it);
        // The job has already left the map, so without this flag AdvanceTo could return while it
        // still runs. The lock is released during the job so that it and the main thread can call
        // Post.
        m_busy = true;
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        m_done.notify_all();
    }
}

}  // namespace engine
