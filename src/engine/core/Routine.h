#pragma once
// Timed routines on C++20 coroutines. A routine is a function returning `Routine` that
// co_awaits the waits below; it is started on a Behaviour and owned by it:
//
//     Routine Blink() {
//         while (true) { Toggle(); co_await WaitForSeconds(0.5f); }
//     }
//     StartCoroutine(Blink());
//
// A started routine runs at once up to its first wait. It is stopped when its owner is
// destroyed or its owner's object is deactivated (disabling the behaviour alone does not stop
// it), by StopCoroutine(handle) or StopAllCoroutines(). Awaiting another Routine runs it to its
// end first. Waits resume after Update (seconds, real time, next frame, until), after the
// physics step (fixed update) or at the end of the frame.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 (the browser build's) has only the Coroutines TS header; its types serve as the
// standard ones, which is all the compiler looks for.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Component;
class Runtime;

namespace detail {
struct RoutineEntry;

enum class WaitKind { None, NextFrame, Seconds, Realtime, Until, While, FixedUpdate, EndOfFrame };
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineEntry* entry = nullptr;
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    bool Valid() const { return static_cast<bool>(_h); }
    // Hands the coroutine over (to the scheduler); the Routine is empty afterwards.
    Handle Release() {
        auto h = _h;
        _h = nullptr;
        return h;
    }

    // co_await on a Routine runs it as a child of the current routine.
    bool await_ready() const noexcept { return !_h; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h;
};

// A handle to a started routine. Empty when the start failed; harmless after it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return !_entry.expired(); }

private:
    friend class Runtime;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> e) : _entry(std::move(e)) {}
    std::weak_ptr<detail::RoutineEntry> _entry;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled time: never ends while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {detail::WaitKind::Seconds, seconds, {}}; }
// Real time: ignores the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) { return {detail::WaitKind::Realtime, seconds, {}}; }
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter WaitForFixedUpdate() { return {detail::WaitKind::FixedUpdate, 0, {}}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
// Checked once per frame after Update, from the frame after the wait began.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> p) { return {detail::WaitKind::Until, 0, std::move(p)}; }
inline detail::WaitAwaiter WaitWhile(std::function<bool()> p) { return {detail::WaitKind::While, 0, std::move(p)}; }

}  // namespace Engine
