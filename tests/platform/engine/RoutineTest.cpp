#include "platform/engine/Routine.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace hr;
using ::testing::ElementsAre;

namespace {

// Marks its flag when the coroutine frame that holds it is destroyed.
struct FrameGuard {
    bool *destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// A component whose routines write "label@frame" into a shared list.
class Runner : public Component {
public:
    explicit Runner(std::vector<std::string> &out) : out_(&out) {}

    void Mark(const std::string &label) { out_->push_back(label + "@" + std::to_string(Time::frameCount())); }

    Routine WaitFrames(int frames) {
        Mark("start");
        for (int i = 0; i < frames; ++i)
            co_await NextFrame{};
        Mark("done");
    }
    Routine WaitSeconds(float seconds) {
        Mark("start");
        co_await Seconds{seconds};
        Mark("done");
    }
    Routine WaitRealSeconds(float seconds) {
        Mark("start");
        co_await RealSeconds{seconds};
        Mark("done");
    }
    Routine WaitUntil(const bool *flag) {
        Mark("start");
        auto ready = Until{[flag] { return *flag; }};
        co_await ready;
        Mark("done");
    }
    Routine WaitFixedStep() {
        Mark("start");
        co_await NextFixedStep{};
        Mark(Engine::Get().TimeValues().inFixedStep ? "step" : "not-in-step");
    }
    Routine WaitEndOfFrame() {
        Mark("start");
        co_await EndOfFrame{};
        Mark("end");
        co_await EndOfFrame{};
        Mark("end");
    }
    Routine Inner(int frames) {
        Mark("inner-start");
        for (int i = 0; i < frames; ++i)
            co_await NextFrame{};
        Mark("inner-done");
    }
    Routine Outer() {
        Mark("outer-start");
        co_await Inner(2);
        Mark("outer-after-inner");
        co_await Inner(0); // a nested routine that never waits
        Mark("outer-done");
    }
    Routine Guarded(bool *destroyed, int *resumes) {
        FrameGuard guard{destroyed};
        for (;;) {
            co_await NextFrame{};
            ++*resumes;
        }
    }
    Routine NestedGuarded(bool *outerDestroyed, bool *innerDestroyed, int *resumes) {
        FrameGuard guard{outerDestroyed};
        co_await Guarded(innerDestroyed, resumes);
        ++*resumes; // never: the inner one runs forever
    }
    Routine DisableSelfThenWait(int *after) {
        SetEnabled(false);
        ++*after; // the rest of this step still runs
        co_await NextFrame{};
        ++*after; // never
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }

private:
    void Update(float) override {} // keeps the component in the update list: irrelevant to routines
    std::vector<std::string> *out_;
};

struct Fixture {
    std::vector<std::string> marks;
    HeadlessRunner run;
    Node *node = run.engine().CreateNode("R");
    Runner *runner = node->AddComponent<Runner>(marks);
};

} // namespace

TEST(Routine, EachAwaitableResumesWhereItShould) {
    struct Case {
        const char *name;
        std::function<Routine(Runner &)> make;
        int framesToRun;
        std::vector<std::string> expected;
    } cases[] = {
        // Started during frame 1's Update (after one Step): runs at once to its first wait.
        {"NextFrame x3", [](Runner &r) { return r.WaitFrames(3); }, 4, {"start@1", "done@4"}},
        // 0.1 s of game time at 1/60 s frames: six frames later.
        {"Seconds 0.1", [](Runner &r) { return r.WaitSeconds(0.1f); }, 8, {"start@1", "done@7"}},
        {"Seconds 0 waits one frame", [](Runner &r) { return r.WaitSeconds(0); }, 3, {"start@1", "done@2"}},
        {"RealSeconds 0.05", [](Runner &r) { return r.WaitRealSeconds(0.05f); }, 5, {"start@1", "done@4"}},
        // Frame 1 holds no step; frame 2 holds the first one.
        {"NextFixedStep", [](Runner &r) { return r.WaitFixedStep(); }, 3, {"start@1", "step@2"}},
        // Frame 1 is over when it starts: the first end of frame is frame 2's.
        {"EndOfFrame", [](Runner &r) { return r.WaitEndOfFrame(); }, 3, {"start@1", "end@2", "end@3"}},
        {"nested routine",
         [](Runner &r) { return r.Outer(); },
         4,
         {"outer-start@1", "inner-start@1", "inner-done@3", "outer-after-inner@3", "inner-start@3", "inner-done@3",
          "outer-done@3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.run.Step();
        f.runner->StartRoutine(c.make(*f.runner));
        f.run.Step(c.framesToRun);
        EXPECT_EQ(f.marks, c.expected);
    }
}

TEST(Routine, EndOfFrameAwaitedInUpdateResumesAfterThatFramesLateUpdate) {
    std::vector<std::string> order;
    HeadlessRunner run;
    struct Starter : Component {
        std::vector<std::string> *order = nullptr;
        Routine AtEnd() {
            co_await EndOfFrame{};
            order->push_back("end " + std::to_string(Time::frameCount()));
        }
        void Update(float) override {
            if (Time::frameCount() == 2)
                StartRoutine(AtEnd());
        }
        void LateUpdate(float) override { order->push_back("late " + std::to_string(Time::frameCount())); }
    };
    run.engine().CreateNode("S")->AddComponent<Starter>()->order = &order;
    run.Step(3);
    EXPECT_THAT(order, ElementsAre("late 1", "late 2", "end 2", "late 3"));
}

TEST(Routine, UntilIsCheckedAfterUpdateEachFrame) {
    Fixture f;
    bool flag = false;
    f.run.Step();
    f.runner->StartRoutine(f.runner->WaitUntil(&flag));
    f.run.Step(3);
    EXPECT_THAT(f.marks, ElementsAre("start@1"));
    flag = true;
    f.run.Step();
    EXPECT_THAT(f.marks, ElementsAre("start@1", "done@5"));
    // Already true when awaited: no wait at all.
    f.marks.clear();
    f.runner->StartRoutine(f.runner->WaitUntil(&flag));
    EXPECT_THAT(f.marks, ElementsAre("start@5", "done@5"));
}

TEST(Routine, GameTimeWaitsHoldAtTimeScaleZeroRealTimeWaitsDoNot) {
    Fixture f;
    f.run.Step();
    Time::SetTimeScale(0);
    f.runner->StartRoutine(f.runner->WaitSeconds(0.05f));
    f.runner->StartRoutine(f.runner->WaitRealSeconds(0.05f));
    f.runner->StartRoutine(f.runner->WaitFixedStep());
    f.run.Step(30);
    EXPECT_THAT(f.marks, ElementsAre("start@1", "start@1", "start@1", "done@4"));
    Time::SetTimeScale(1);
    f.run.Step(5);
    EXPECT_THAT(f.marks, ElementsAre("start@1", "start@1", "start@1", "done@4", "step@32", "done@34"));
}

TEST(Routine, StopsWithItsOwnerAndIsNeverResumedAfter) {
    struct Case {
        const char *name;
        std::function<void(Fixture &)> stop;
        int resumesAfter;
    } cases[] = {
        {"component disabled", [](Fixture &f) { f.runner->SetEnabled(false); }, 2},
        {"node deactivated", [](Fixture &f) { f.node->SetActive(false); }, 2},
        {"parent deactivated",
         [](Fixture &f) {
             Node *parent = f.run.engine().CreateNode("Parent");
             f.node->SetParent(parent);
             parent->SetActive(false);
         },
         2},
        // Destroy waits for the end of the next frame, whose routine phase comes first.
        {"node destroyed", [](Fixture &f) { f.node->Destroy(); }, 3},
        {"StopAllRoutines", [](Fixture &f) { f.runner->StopAllRoutines(); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        bool destroyed = false;
        int resumes = 0;
        f.runner->StartRoutine(f.runner->Guarded(&destroyed, &resumes));
        f.run.Step(2);
        EXPECT_EQ(resumes, 2);
        c.stop(f);
        f.run.Step(3);
        EXPECT_EQ(resumes, c.resumesAfter);
        EXPECT_TRUE(destroyed); // the frame (and what it holds) is freed, not leaked
        EXPECT_EQ(f.run.engine().Routines().RunningCount(), 0u);
    }
}

TEST(Routine, DestroyedMidWaitIsNeverResumedEvenInTheSameFrame) {
    Fixture f;
    bool outerDestroyed = false, innerDestroyed = false;
    int resumes = 0;
    f.runner->StartRoutine(f.runner->NestedGuarded(&outerDestroyed, &innerDestroyed, &resumes));
    f.run.Step();
    EXPECT_EQ(resumes, 1);
    // Destroyed by another component's Update, before the routine phase of the same frame.
    Node *killer = f.run.engine().CreateNode("Killer");
    struct Kill : Component {
        Node *target = nullptr;
        void Update(float) override {
            if (target)
                target->Destroy();
            target = nullptr;
        }
    };
    killer->AddComponent<Kill>()->target = f.node;
    Ref<Component> ref = f.runner;
    f.run.Step(3);
    EXPECT_EQ(resumes, 2); // frame 2's routine phase still ran: Destroy waits for the frame's end
    EXPECT_FALSE(ref);
    EXPECT_TRUE(outerDestroyed);
    EXPECT_TRUE(innerDestroyed);
}

TEST(Routine, StopRequestedFromInsideTakesEffectAtTheNextWait) {
    Fixture f;
    int after = 0;
    f.runner->StartRoutine(f.runner->DisableSelfThenWait(&after));
    f.run.Step(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(f.run.engine().Routines().RunningCount(), 0u);
}

TEST(Routine, StopRoutineStopsOnlyThatOne) {
    Fixture f;
    bool aDestroyed = false, bDestroyed = false;
    int a = 0, b = 0;
    RoutineHandle ha = f.runner->StartRoutine(f.runner->Guarded(&aDestroyed, &a));
    f.runner->StartRoutine(f.runner->Guarded(&bDestroyed, &b));
    f.run.Step();
    f.runner->StopRoutine(ha);
    f.runner->StopRoutine(ha); // twice: ignored
    f.run.Step(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    EXPECT_TRUE(aDestroyed);
    EXPECT_FALSE(bDestroyed);
}

TEST(Routine, StartIsRefusedOnAnInactiveComponent) {
    Fixture f;
    f.runner->SetEnabled(false);
    LogCapture log;
    RoutineHandle h = f.runner->StartRoutine(f.runner->WaitFrames(1));
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.Contains("StartRoutine: refused", LogLevel::Error));
    EXPECT_TRUE(log.Contains("disabled", LogLevel::Error));
    EXPECT_TRUE(f.marks.empty()); // the refused routine never ran a line
}

TEST(Routine, AnExceptionEndsTheRoutineAndIsLogged) {
    Fixture f;
    LogCapture log;
    f.runner->StartRoutine(f.runner->Throws());
    f.run.Step(2);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
    EXPECT_EQ(f.run.engine().Routines().RunningCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// g++ 12 destroys a temporary that owns memory in a co_await operand while the frame still uses
// it. Awaitables holding a string, a std::function and a container are made as named locals; run
// under the address sanitizer this test fails if the rule is broken here or in the engine's own
// awaiters.

namespace {

// A test awaitable holding a string and a container, waiting one frame like NextFrame.
struct Labelled {
    std::string label;
    std::vector<int> values;
    NextFrame frame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCaller caller) const { frame.await_suspend(caller); }
    std::string await_resume() const {
        int sum = 0;
        for (int v : values)
            sum += v;
        return label + ":" + std::to_string(sum);
    }
};

class Holder : public Component {
public:
    std::vector<std::string> seen;

    Routine Run(std::string name) {
        // std::function owning a string and a map.
        std::map<std::string, int> counts{{name + "-a", 1}, {name + "-b", 2}};
        int polls = 0;
        auto ready = Until{[suffix = name + " with a long enough tail to live on the heap", counts, &polls] {
            return ++polls > 3 && suffix.size() > 10 && counts.size() == 2;
        }};
        co_await ready;
        seen.push_back("until after " + std::to_string(polls) + " polls");

        auto labelled = Labelled{name + " and a tail that does not fit a short string", {1, 2, 3, 4}, NextFrame{}};
        seen.push_back(co_await labelled);

        // Nested routine returned by a call: safe as a temporary.
        co_await Child(name + " nested, again with a long tail");
    }
    Routine Child(std::string text) {
        co_await NextFrame{};
        seen.push_back(text);
    }
};

} // namespace

TEST(Routine, AwaitablesOwningMemoryAreSafeAsNamedLocals) {
    HeadlessRunner run;
    Holder *h = run.engine().CreateNode("H")->AddComponent<Holder>();
    h->StartRoutine(h->Run("routine"));
    run.Step(8);
    EXPECT_THAT(h->seen, ElementsAre("until after 4 polls", "routine and a tail that does not fit a short string:10",
                                     "routine nested, again with a long tail"));
}
