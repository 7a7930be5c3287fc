#pragma once
// Routines: timed sequences written as C++20 coroutines and run by the engine loop on game time.
//
//     Routine PopupUI::_FadeIn(float seconds) {
//         for (float t = 0; t < seconds; t += Time::deltaTime()) { SetAlpha(t / seconds); co_await NextFrame{}; }
//         SetAlpha(1);
//     }
//     StartRoutine(_FadeIn(0.3f));
//
// Rules:
// - A routine is started by a component (Component::StartRoutine), which owns it. It runs at once
//   up to its first wait, and it stops (its frame is destroyed at the wait, never resumed) when
//   the component is disabled or destroyed, or by StopRoutine/StopAllRoutines.
// - Awaitables: NextFrame, Seconds{s} (game time, scaled), RealSeconds{s} (unscaled), Until{pred}
//   (checked once a frame after Update, and at once when awaited), NextFixedStep (after the next
//   physics step), EndOfFrame (at step 5 of this frame), and another Routine, which runs to its
//   end as part of the caller.
// - Write routines as member functions (the component outlives them) or free functions taking
//   their inputs by value. A capturing lambda made into a coroutine loses its captures when the
//   lambda object dies: do not.
// - g++ 12 miscompiles a co_await whose operand builds a temporary that owns memory: it destroys
//   that temporary while the frame still uses it (seen as a use-after-free under the address
//   sanitizer). So an awaitable that holds a string, a std::function (any Until with a
//   capturing predicate) or a container is always made as a named local first:
//       auto ready = Until{[this] { return loaded; }};
//       co_await ready;
//   Awaitables of plain numbers (NextFrame{}, Seconds{0.5f}) and a Routine returned by a call
//   (co_await _Close()) are safe as temporaries: the Routine hands its frame to the engine
//   before the temporary can die.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace hr {

class RoutineRecord;

// Names one started routine of a component; empty when the start was refused.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
public:
    struct promise_type {
        RoutineRecord *record = nullptr; // the started routine this frame runs in
        std::coroutine_handle<> parent;  // the routine awaiting this one, if nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // No exception crosses a frame: it is logged and the routine ends.
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine &&other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine &operator=(Routine &&other) noexcept;
    Routine(const Routine &) = delete;
    Routine &operator=(const Routine &) = delete;
    ~Routine();

    // Hands the coroutine over (to the scheduler or an awaiting routine).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it inside the caller until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle caller);
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

using RoutineCaller = std::coroutine_handle<Routine::promise_type>;

// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCaller caller) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame at least `seconds` of game time later (a time scale of 0 holds it);
// 0 or less waits one frame.
struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCaller caller) const;
    void await_resume() const noexcept {}
};

// As Seconds, on unscaled time: runs on while the time scale is 0.
struct RealSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCaller caller) const;
    void await_resume() const noexcept {}
};

// Resumes once `predicate` is true: at once when it already is, else in the first frame, after
// Update, where it reads true. Make it a named local (see the top of this file).
struct Until {
    std::function<bool()> predicate;
    // An empty predicate is a programmer error: logged, and it does not wait.
    bool await_ready() const;
    void await_suspend(RoutineCaller caller);
    void await_resume() const noexcept {}
};

// Resumes after the next physics step (its FixedUpdate and trigger contacts).
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCaller caller) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after LateUpdate (from there: of the next frame).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCaller caller) const;
    void await_resume() const noexcept {}
};

} // namespace hr
