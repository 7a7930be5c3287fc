/*
 * An awaitable that suspends writes what it waits for into its caller's RoutineRecord, which the
 * scheduler reads later to decide when to resume the innermost frame. Nested routines go on the
 * record's stack, and control passes from parent to child and back without returning to the
 * scheduler. A stop request breaks that passing: control falls back to the scheduler's Resume,
 * which destroys the stack.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"

#include <exception>

namespace hr {
namespace {

// The record must be set: Start or the Awaiter stores it before the frame first runs, and
// initial_suspend holds the body back until then.
RoutineRecord &RecordOf(RoutineCaller caller) { return *caller.promise().record; }

void Wait(RoutineCaller caller, RoutineWait wait, uint64_t stamp, double deadline = 0) {
    RoutineRecord &r = RecordOf(caller);
    r.wait = wait;
    r.stamp = stamp;
    r.deadline = deadline;
}

const TimeState &Now() { return Engine::Get().TimeValues(); }

} // namespace

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> self) noexcept {
    promise_type &p = self.promise();
    RoutineRecord &r = *p.record;
    // No parent means this is the started routine. Returning the no-op handle gives control back
    // to Resume, which sees `finished` and destroys the frame.
    if (!p.parent) {
        r.finished = true;
        return std::noop_coroutine();
    }
    if (r.stopRequested)
        return std::noop_coroutine(); // the scheduler destroys the whole stack
    r.stack.pop_back();               // the caller's Awaiter destroys this frame
    return p.parent;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception &e) {
        Log::Error("Routine: stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine: stopped by an exception of unknown type");
    }
    // The flag ends the whole stack, so an exception in a nested routine also ends the routines
    // awaiting it.
    if (record)
        record->stopRequested = true;
}

Routine &Routine::operator=(Routine &&other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy(); // made but never started
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle caller) {
    RoutineRecord &r = RecordOf(caller);
    child.promise().record = &r;
    child.promise().parent = caller;
    // Pushed even when a stop is pending: Release() left the frame without another owner, so Kill
    // must find it here to destroy it.
    r.stack.push_back(child);
    if (r.stopRequested)
        return std::noop_coroutine();
    return child;
}

void Routine::Awaiter::await_resume() {
    // Null when an empty Routine was awaited: await_ready was true and nothing ran.
    if (child) {
        child.destroy();
        child = nullptr;
    }
}

void NextFrame::await_suspend(RoutineCaller caller) const { Wait(caller, RoutineWait::NextFrame, Now().frameCount); }

void Seconds::await_suspend(RoutineCaller caller) const {
    const TimeState &t = Now();
    Wait(caller, RoutineWait::Seconds, t.frameCount, t.time + static_cast<double>(seconds));
}

void RealSeconds::await_suspend(RoutineCaller caller) const {
    const TimeState &t = Now();
    Wait(caller, RoutineWait::RealSeconds, t.frameCount, t.unscaledTime + static_cast<double>(seconds));
}

bool Until::await_ready() const {
    if (!predicate) {
        Log::Error("Until: awaited with an empty predicate; not waiting");
        return true;
    }
    return predicate();
}

void Until::await_suspend(RoutineCaller caller) {
    Wait(caller, RoutineWait::Until, Now().frameCount);
    // Points into the waiting frame. Resume clears it before the frame goes on, as the Until may
    // die then.
    RecordOf(caller).until = this;
}

void NextFixedStep::await_suspend(RoutineCaller caller) const {
    Wait(caller, RoutineWait::FixedStep, Now().fixedStepCount);
}

void EndOfFrame::await_suspend(RoutineCaller caller) const { Wait(caller, RoutineWait::EndOfFrame, Now().frameCount); }

} // namespace hr
