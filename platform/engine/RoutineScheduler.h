#pragma once
// The engine's table of running routines and the points of the frame where each kind of wait is
// checked. Data: one record per started routine, holding its stack of coroutine frames (the
// started one first, then each nested routine it awaits), what it waits for, and a stamp (frame or
// physics step) so a wait set during a phase is never met in that same phase.
//
// A routine is only ever destroyed while suspended: a stop that arrives while it runs (it
// disables its own component) is carried out when it next waits or ends.

#include "platform/engine/Routine.h"

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace hr {

class Component;
struct Until;

enum class RoutineWait : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, FixedStep, EndOfFrame };

class RoutineRecord {
public:
    uint64_t id = 0;
    Component *owner = nullptr;                 // stops the routine before it dies
    std::vector<std::coroutine_handle<>> stack; // started frame first, innermost last
    RoutineWait wait = RoutineWait::None;
    uint64_t stamp = 0;     // frame count or physics step count when the wait began
    double deadline = 0;    // seconds of game or unscaled time
    Until *until = nullptr; // lives in a frame of `stack` while waiting
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler &) = delete;
    RoutineScheduler &operator=(const RoutineScheduler &) = delete;

    RoutineHandle Start(Component &owner, Routine routine);
    void Stop(Component &owner, RoutineHandle handle);
    void StopAll(Component &owner);
    void StopEverything();

    // Phase 2 (after each physics step), phase 3 (after Update), phase 5 (end of frame).
    void RunFixedStep();
    void RunFrame();
    void RunEndOfFrame();

    size_t RunningCount() const;

private:
    void Resume(RoutineRecord &record);
    void Kill(RoutineRecord &record); // destroys the frames unless running (then deferred)
    void RunWaits(bool (*ready)(const RoutineRecord &, RoutineScheduler &));
    void Compact();

    std::vector<std::unique_ptr<RoutineRecord>> records_;
    uint64_t nextId_ = 1;
    int walking_ = 0;
    bool dirty_ = false;

    friend struct RoutineReady;
};

} // namespace hr
