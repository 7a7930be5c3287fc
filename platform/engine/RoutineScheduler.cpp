/*
 * Starts, resumes and destroys routines, each kept as a record in one list. Start runs a routine
 * up to its first wait; from then on RunWaits walks the list with the check of one phase and
 * resumes the routines whose wait is met. Finishing, failing and being stopped all end in Kill,
 * which sets the id to 0 to mark the record dead. Compact erases dead records, but not while
 * walking_ is above 0, so a walk keeps its indexes and references.
 */
#include "platform/engine/RoutineScheduler.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace hr {
namespace {

// Game and unscaled times are sums of float frame lengths: allow their rounding, so that
// Seconds{1} at 60 frames a second resumes on the 60th frame and not the 61st.
constexpr double kTimeSlackSeconds = 1e-6;

} // namespace

// The checks of each wait, apart so the phases read as a table.
struct RoutineReady {
    static bool FixedStep(const RoutineRecord &r, RoutineScheduler &) {
        return r.wait == RoutineWait::FixedStep && Engine::Get().TimeValues().fixedStepCount > r.stamp;
    }
    static bool Frame(const RoutineRecord &r, RoutineScheduler &) {
        const TimeState &t = Engine::Get().TimeValues();
        // A wait begun in this frame is not met in it, so Seconds{0} still waits one frame.
        if (t.frameCount <= r.stamp)
            return false;
        switch (r.wait) {
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::Seconds:
            // A Seconds{0.5f} begun at time 10 has the deadline 10.5 and is met from 10.499999 on.
            return t.time + kTimeSlackSeconds >= r.deadline;
        case RoutineWait::RealSeconds:
            return t.unscaledTime + kTimeSlackSeconds >= r.deadline;
        case RoutineWait::Until:
            return !r.until || !r.until->predicate || r.until->predicate();
        default:
            return false;
        }
    }
    // Needs no stamp: a pass visits a record once, so a routine that waits for EndOfFrame again
    // during the pass is met in the next one.
    static bool EndOfFrame(const RoutineRecord &r, RoutineScheduler &) { return r.wait == RoutineWait::EndOfFrame; }
};

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component &owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextId_++;
    record->owner = &owner;
    record->stack.push_back(h);
    // Set before the first resume, because the awaitables reach the record through the promise.
    // The record is on the heap, so this pointer holds when records_ grows.
    h.promise().record = record.get();
    RoutineRecord &r = *record;
    records_.push_back(std::move(record));
    // Counted before Resume, since a routine that ends at once is killed in there and lowers the
    // count again.
    ++owner.state_.routineCount;
    // Copied now: Resume may end the routine and free the record.
    RoutineHandle handle{r.id};
    Resume(r);
    return handle;
}

void RoutineScheduler::Stop(Component &owner, RoutineHandle handle) {
    if (!handle || owner.state_.routineCount == 0)
        return;
    // Ids count up and dead records have id 0, so the handle of an ended routine matches nothing.
    for (auto &r : records_)
        if (r && r->id == handle.id && r->owner == &owner) {
            Kill(*r);
            return;
        }
}

void RoutineScheduler::StopAll(Component &owner) {
    if (owner.state_.routineCount == 0)
        return;
    ++walking_; // no compaction under the index
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->id != 0 && records_[i]->owner == &owner)
            Kill(*records_[i]);
    --walking_;
    if (walking_ == 0 && dirty_)
        Compact();
}

void RoutineScheduler::StopEverything() {
    ++walking_;
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->id != 0)
            Kill(*records_[i]);
    --walking_;
    if (walking_ == 0 && dirty_)
        Compact();
}

void RoutineScheduler::Resume(RoutineRecord &r) {
    r.wait = RoutineWait::None;
    r.until = nullptr;
    r.running = true;
    r.stack.back().resume();
    r.running = false;
    // A stop asked for while the frame ran is carried out here, now that it is suspended. Kill may
    // free the record, so `r` must not be used afterwards.
    if (r.finished || r.stopRequested)
        Kill(r);
}

void RoutineScheduler::Kill(RoutineRecord &r) {
    if (r.id == 0)
        return;
    if (r.running) {
        r.stopRequested = true; // carried out when it next waits or ends
        return;
    }
    // Innermost first: an outer frame still holds the awaiter of the inner one.
    for (auto it = r.stack.rbegin(); it != r.stack.rend(); ++it)
        it->destroy();
    r.stack.clear();
    if (r.owner)
        --r.owner->state_.routineCount;
    r.owner = nullptr;
    r.id = 0;
    dirty_ = true;
    if (walking_ == 0)
        Compact();
}

void RoutineScheduler::RunWaits(bool (*ready)(const RoutineRecord &, RoutineScheduler &)) {
    ++walking_;
    // Routines started during the walk lie past `count`. They have already run to their first wait
    // and are first checked in a later pass.
    size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord &r = *records_[i];
        // Skips dead records not yet erased and a routine that is itself further up the call
        // stack.
        if (r.id == 0 || r.running || r.wait == RoutineWait::None)
            continue;
        if (ready(r, *this))
            Resume(r);
    }
    --walking_;
    if (walking_ == 0 && dirty_)
        Compact();
}

// Frees the records themselves, so call it only when walking_ is 0.
void RoutineScheduler::Compact() {
    std::erase_if(records_, [](const std::unique_ptr<RoutineRecord> &r) { return r->id == 0; });
    dirty_ = false;
}

void RoutineScheduler::RunFixedStep() { RunWaits(&RoutineReady::FixedStep); }
void RoutineScheduler::RunFrame() { RunWaits(&RoutineReady::Frame); }
void RoutineScheduler::RunEndOfFrame() { RunWaits(&RoutineReady::EndOfFrame); }

// Counts waiting routines too, but not dead records that await compaction.
size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto &r) { return r->id != 0; }));
}

} // namespace hr
