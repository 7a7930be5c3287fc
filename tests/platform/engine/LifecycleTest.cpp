#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/platform/engine/Probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using hr::Component;
using hr::HeadlessRunner;
using hr::Node;
using hr::test::Journal;
using hr::test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// parent with one child, both with probes, built detached and then added to the scene.
struct Pair {
    Node *parent;
    Node *child;
    Probe *parentProbe;
    Probe *childProbe;
};

Pair MakePair(HeadlessRunner &run, Journal &journal) {
    auto parent = std::make_unique<Node>("P");
    Probe *pp = parent->AddComponent<Probe>(journal, "P");
    Node *child = parent->AddChild(std::make_unique<Node>("C"));
    Probe *cp = child->AddComponent<Probe>(journal, "C");
    Node *p = run.engine().CurrentScene().AddRoot(std::move(parent));
    return {p, child, pp, cp};
}

Journal Without(const Journal &journal, std::string_view call) {
    Journal out;
    for (const std::string &line : journal)
        if (line.find(call) == std::string::npos)
            out.push_back(line);
    return out;
}

} // namespace

TEST(Lifecycle, EnterIsParentFirstLeaveIsChildrenFirst) {
    Journal j; // outlives the runner: probes write on teardown
    HeadlessRunner run;
    Pair pair = MakePair(run, j);
    // Nothing runs while the tree is detached; everything runs when it enters the scene.
    EXPECT_THAT(j, ElementsAre("P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"));
    j.clear();

    run.Step(); // the first 1/60 s frame holds no physics step
    EXPECT_THAT(j, ElementsAre("P.Start", "C.Start", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"));
    j.clear();

    pair.parent->SetActive(false);
    EXPECT_THAT(j, ElementsAre("C.OnDisable", "P.OnDisable"));
    j.clear();
    pair.parent->SetActive(true);
    EXPECT_THAT(j, ElementsAre("P.OnEnable", "C.OnEnable")); // Awake and Start only once
    j.clear();

    pair.parent->Destroy();
    EXPECT_THAT(j, IsEmpty()); // deferred
    run.Step();
    EXPECT_THAT(Without(j, "Update"), ElementsAre("C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"));
}

TEST(Lifecycle, LateUpdateRunsAfterEveryUpdateOfTheFrame) {
    Journal j; // outlives the runner: probes write on teardown
    HeadlessRunner run;
    Node *a = run.engine().CreateNode("A");
    Node *b = run.engine().CreateNode("B");
    a->AddComponent<Probe>(j, "A");
    Probe *pb = b->AddComponent<Probe>(j, "B");
    // B's Update adds a third component: it must not update (nor late-update) this frame.
    bool added = false;
    pb->onUpdate = [&] {
        if (!added) {
            added = true;
            b->AddComponent<Probe>(j, "N");
        }
    };
    run.Step(2);
    Journal frames = Without(Without(j, "Awake"), "OnEnable");
    EXPECT_THAT(frames, ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                                    // frame 2 holds a physics step; N starts before it
                                    "N.Start", "A.FixedUpdate", "B.FixedUpdate", "N.FixedUpdate", "A.Update",
                                    "B.Update", "N.Update", "A.LateUpdate", "B.LateUpdate", "N.LateUpdate"));
}

TEST(Lifecycle, FixedStepsPerFrameFollowTheAccumulator) {
    struct Case {
        const char *name;
        float frameSeconds;
        float timeScale;
        std::vector<int> stepsPerFrame;
    } cases[] = {
        // 1/60 s frames: five 0.02 s steps in six frames, the frame without one first.
        {"60 fps", 1.0f / 60.0f, 1.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
        {"30 fps", 1.0f / 30.0f, 1.0f, {1, 2, 2, 1, 2, 2}},
        {"time scale 0", 1.0f / 60.0f, 0.0f, {0, 0, 0, 0, 0, 0}},
        {"time scale 2", 1.0f / 60.0f, 2.0f, {1, 2, 2, 1, 2, 2}},
        // A one-second hitch counts as 0.1 s of game time: five steps, not fifty.
        {"hitch", 1.0f, 1.0f, {5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Journal j; // outlives the runner: probes write on teardown
        HeadlessRunner run;
        Probe *p = run.engine().CreateNode("N")->AddComponent<Probe>(j, "N");
        p->logUpdates = true;
        hr::Time::SetTimeScale(c.timeScale);
        std::vector<int> steps;
        for (size_t f = 0; f < c.stepsPerFrame.size(); ++f) {
            j.clear();
            run.engine().Frame(c.frameSeconds);
            steps.push_back(static_cast<int>(std::count(j.begin(), j.end(), "N.FixedUpdate")));
        }
        EXPECT_EQ(steps, c.stepsPerFrame);
    }
}

TEST(Lifecycle, OneSecondIsFiftyStepsAtEitherFrameRate) {
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(frame);
        HeadlessRunner run;
        run.engine().RunFrames(static_cast<int>(std::lround(1.0f / frame)), frame);
        EXPECT_EQ(run.engine().TimeValues().fixedStepCount, 50u);
        EXPECT_NEAR(hr::Time::time(), 1.0, 1e-5);
        EXPECT_NEAR(hr::Time::fixedTime(), 1.0, 1e-5);
    }
}

TEST(Lifecycle, StartWaitsForTheComponentToBeEnabled) {
    Journal j; // outlives the runner: probes write on teardown
    HeadlessRunner run;
    Node *n = run.engine().CreateNode("N");
    n->SetActive(false);
    Probe *p = n->AddComponent<Probe>(j, "N");
    EXPECT_THAT(j, IsEmpty()); // Awake waits for an active node
    p->SetEnabled(false);
    n->SetActive(true);
    EXPECT_THAT(j, ElementsAre("N.Awake")); // a disabled component still wakes
    run.Step(3);
    EXPECT_THAT(j, ElementsAre("N.Awake"));
    j.clear();
    p->SetEnabled(true);
    run.Step(2);
    // Frames 4 and 5 each hold a physics step: Start comes before the first FixedUpdate.
    EXPECT_THAT(j, ElementsAre("N.OnEnable", "N.Start", "N.FixedUpdate", "N.Update", "N.LateUpdate", "N.FixedUpdate",
                               "N.Update", "N.LateUpdate"));
    j.clear();
    p->SetEnabled(false);
    p->SetEnabled(true);
    run.Step();
    EXPECT_EQ(std::count(j.begin(), j.end(), "N.Start"), 0);
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
    Journal j; // outlives the runner: probes write on teardown
    HeadlessRunner run;
    Node *a = run.engine().CreateNode("A");
    Node *child = a->AddChild(std::make_unique<Node>("AC"));
    child->AddComponent<Probe>(j, "AC");
    Probe *pa = a->AddComponent<Probe>(j, "A");
    Probe *pb = run.engine().CreateNode("B")->AddComponent<Probe>(j, "B");
    hr::Ref<Node> refA = a;
    hr::Ref<Node> refChild = child;
    run.Step();
    j.clear();
    std::string nameAfterDestroy;
    pa->onUpdate = [&] {
        a->Destroy();
        a->Destroy();                 // safe twice
        child->Destroy();             // goes with its parent, once
        nameAfterDestroy = a->Name(); // still readable in this frame
    };
    run.Step();
    EXPECT_EQ(nameAfterDestroy, "A");
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild);
    // Update and LateUpdate of the frame still ran for everyone; destruction came last.
    EXPECT_THAT(Without(j, "FixedUpdate"),
                ElementsAre("AC.Update", "A.Update", "B.Update", "AC.LateUpdate", "A.LateUpdate", "B.LateUpdate",
                            "AC.OnDisable", "A.OnDisable", "AC.OnDestroy", "A.OnDestroy"));
    j.clear();
    run.Step();
    EXPECT_THAT(Without(j, "FixedUpdate"), ElementsAre("B.Update", "B.LateUpdate"));
    (void)pb;
}

TEST(Lifecycle, ADisabledComponentLeavesTheWalkAtOnce) {
    Journal j; // outlives the runner: probes write on teardown
    HeadlessRunner run;
    Probe *a = run.engine().CreateNode("A")->AddComponent<Probe>(j, "A");
    Probe *b = run.engine().CreateNode("B")->AddComponent<Probe>(j, "B");
    run.Step();
    j.clear();
    a->onUpdate = [&] { b->SetEnabled(false); };
    run.Step();
    EXPECT_THAT(Without(j, "FixedUpdate"), ElementsAre("A.Update", "B.OnDisable", "A.LateUpdate"));
}

namespace {
struct Idle : Component {
    int awakes = 0;
    void Awake() override { ++awakes; }
};
struct PrivateUpdate : Component {
    int updates = 0;

private:
    void Update(float) override { ++updates; }
};
} // namespace

TEST(Lifecycle, OnlyComponentsThatUpdateAreInTheUpdateList) {
    HeadlessRunner run;
    auto &lists = run.engine().Lists();
    size_t before = lists.Size(hr::ComponentLists::List::Update);
    Node *n = run.engine().CreateNode("N");
    Idle *idle = n->AddComponent<Idle>();
    EXPECT_EQ(idle->awakes, 1);
    EXPECT_EQ(lists.Size(hr::ComponentLists::List::Update), before);
    EXPECT_EQ(lists.Size(hr::ComponentLists::List::FixedUpdate), 0u);
    // An override in a private section counts too.
    PrivateUpdate *hidden = n->AddComponent<PrivateUpdate>();
    EXPECT_EQ(lists.Size(hr::ComponentLists::List::Update), before + 1);
    EXPECT_EQ(lists.Size(hr::ComponentLists::List::LateUpdate), 0u);
    run.Step(3);
    EXPECT_EQ(hidden->updates, 3);
}

TEST(Lifecycle, PauseAndQuitReachActiveComponentsOnce) {
    Journal j; // outlives the runner: probes write on teardown
    HeadlessRunner run;
    run.engine().CreateNode("A")->AddComponent<Probe>(j, "A");
    Node *off = run.engine().CreateNode("Off");
    off->AddComponent<Probe>(j, "Off");
    off->SetActive(false);
    j.clear();
    run.engine().SetApplicationPaused(true);
    run.engine().SetApplicationPaused(true); // no change, no call
    run.engine().SetApplicationPaused(false);
    EXPECT_THAT(j, ElementsAre("A.Pause", "A.Resume"));
    j.clear();
    run.engine().Quit();
    run.engine().Quit();
    EXPECT_THAT(j, ElementsAre("A.Quit"));
    EXPECT_TRUE(run.engine().QuitRequested());
}

TEST(Lifecycle, QuitInsideAFrameIsDispatchedAtItsEnd) {
    Journal j; // outlives the runner: probes write on teardown
    HeadlessRunner run;
    Probe *p = run.engine().CreateNode("A")->AddComponent<Probe>(j, "A");
    run.Step();
    j.clear();
    p->onUpdate = [&] { run.engine().Quit(); };
    run.Step();
    EXPECT_THAT(Without(j, "FixedUpdate"), ElementsAre("A.Update", "A.LateUpdate", "A.Quit"));
}

TEST(Lifecycle, FrameHooksRunFirstAndCanBeRemoved) {
    Journal j; // outlives the runner: probes write on teardown
    HeadlessRunner run;
    Probe *p = run.engine().CreateNode("A")->AddComponent<Probe>(j, "A");
    p->logUpdates = true;
    hr::HookId first = run.engine().AddFrameHook([&] { j.push_back("hook"); });
    hr::HookId eof = run.engine().AddEndOfFrameHook([&] { j.push_back("end"); });
    run.Step();
    EXPECT_THAT(Without(j, "able"), ElementsAre("A.Awake", "hook", "A.Start", "A.Update", "A.LateUpdate", "end"));
    j.clear();
    run.engine().RemoveFrameHook(first);
    run.engine().RemoveEndOfFrameHook(eof);
    run.Step();
    EXPECT_THAT(Without(j, "Update"), IsEmpty());
}
