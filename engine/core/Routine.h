// Timed sequences as C++20 coroutines.
//
//     engine::Routine HomeScene::WaitToLoadNext() {
//         co_await engine::WaitForSeconds(1);
//         ...
//     }
//     ENGINE_START_ROUTINE(WaitToLoadNext);   // StartRoutine("WaitToLoadNext", WaitToLoadNext())
//
// A routine belongs to one component. It runs at once up to its first wait,
// then resumes at the phase of the frame its wait names (Engine::RoutinePhase).
// Stopping it, deactivating its object or destroying the component destroys
// the coroutine frame on the spot: no code after the wait ever runs.
// A routine may co_await another Routine: it resumes when that one ends.
// Give an awaited routine named arguments, not temporaries built inside the
// co_await expression: GCC 12 destroys such temporaries twice.
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Child };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double until = 0;      // for the seconds waits: the clock value to reach
    long startFrame = 0;   // a NextFrame wait resumes on a later frame than this
};

struct Routine {
    struct promise_type {
        WaitRequest wait;
        std::coroutine_handle<promise_type> child;  // the routine awaited, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return static_cast<bool>(m_handle); }

    // co_await on a Routine: the awaiting routine resumes after the child ends.
    bool await_ready() const noexcept { return !m_handle; }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// The five waits.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::EndOfFrame, 0, 0}; }
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::FixedStep, 0, 0}; }
    void await_resume() const noexcept {}
};

}  // namespace engine
