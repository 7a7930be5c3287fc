#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/SphereCollider.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/platform/engine/Probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace hr;
using hr::test::Journal;
using hr::test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Fixture {
    Journal j;
    HeadlessRunner run;

    // A node at `at` with a collider of type C (set up by `shape`) and a probe named after it.
    template <class C> Node *Make(const std::string &name, glm::vec3 at, bool mover, auto shape) {
        Node *n = run.engine().CreateNode(name);
        n->SetPosition(at);
        auto *c = n->AddComponent<C>();
        shape(*c);
        c->isMover = mover;
        n->AddComponent<Probe>(j, name)->logUpdates = false;
        return n;
    }
    Node *Sphere(const std::string &name, glm::vec3 at, float radius, bool mover) {
        return Make<SphereCollider>(name, at, mover, [&](SphereCollider &c) { c.radius = radius; });
    }
    Node *Box(const std::string &name, glm::vec3 at, glm::vec3 size, bool mover) {
        return Make<BoxCollider>(name, at, mover, [&](BoxCollider &c) { c.size = size; });
    }
    // Runs frames until at least one physics step has passed.
    void StepPhysics() { run.Step(2); }
    Journal Triggers() {
        Journal out;
        for (const std::string &s : j)
            if (s.find("Trigger") != std::string::npos)
                out.push_back(s);
        return out;
    }
};

} // namespace

TEST(Physics, EnterFiresOncePerOverlapOnBothSides) {
    Fixture f;
    Node *ball = f.Sphere("Ball", {0, 0, -10}, 0.5f, true);
    f.Box("Gate", {0, 0, 0}, {4, 4, 1}, false);
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), IsEmpty());

    ball->SetPosition({0, 0, 0.6f}); // overlapping the gate
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), ElementsAre("Ball.Trigger:Gate", "Gate.Trigger:Ball"));
    f.j.clear();
    ball->SetPosition({0, 0, 0.2f}); // still inside: nothing new
    f.run.Step(10);
    EXPECT_THAT(f.Triggers(), IsEmpty());

    ball->SetPosition({0, 0, 5}); // out, then in again
    f.StepPhysics();
    ball->SetPosition({0, 0, 0});
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), ElementsAre("Ball.Trigger:Gate", "Gate.Trigger:Ball"));
}

TEST(Physics, PairsWithoutAMoverAreNeverTested) {
    Fixture f;
    f.Sphere("A", {0, 0, 0}, 1, false);
    f.Box("B", {0, 0, 0}, {1, 1, 1}, false);
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), IsEmpty());
    EXPECT_EQ(f.run.engine().Physics().OverlapCount(), 0u);
}

TEST(Physics, ShapesFollowTheirNodesRotationAndScale) {
    struct Case {
        const char *name;
        glm::vec3 boxEuler;
        glm::vec3 boxScale;
        glm::vec3 ballAt;
        bool overlaps;
    } cases[] = {
        // A 4 x 1 x 1 box (half 2 along X) against a ball of radius 0.25.
        {"beside the long side", {0, 0, 0}, {1, 1, 1}, {1.8f, 0, 0}, true},
        {"past the end", {0, 0, 0}, {1, 1, 1}, {2.4f, 0, 0}, false},
        // Turned 90 degrees about Y the long side lies along Z.
        {"turned: past the narrow side", {0, 90, 0}, {1, 1, 1}, {1.8f, 0, 0}, false},
        {"turned: along the long side", {0, 90, 0}, {1, 1, 1}, {0, 0, 1.8f}, true},
        // Scaled by 2 the half length is 4.
        {"scaled", {0, 0, 0}, {2, 2, 2}, {3.8f, 0, 0}, true},
        // Turned 45 degrees about Z: the corner region is empty, the axis is not.
        {"diagonal, off the box", {0, 0, 45}, {1, 1, 1}, {1.2f, -1.2f, 0}, false},
        {"diagonal, on the box", {0, 0, 45}, {1, 1, 1}, {1.2f, 1.2f, 0}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Node *box = f.Box("Box", {0, 0, 0}, {4, 1, 1}, false);
        box->SetEulerAngles(c.boxEuler);
        box->SetLocalScale(c.boxScale);
        f.Sphere("Ball", c.ballAt, 0.25f, true);
        f.StepPhysics();
        EXPECT_EQ(!f.Triggers().empty(), c.overlaps);
    }
}

TEST(Physics, BoxAgainstTurnedBox) {
    Fixture f;
    Node *a = f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
    Node *b = f.Box("B", {2.3f, 0, 0}, {2, 2, 2}, false);
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), IsEmpty()); // 0.3 apart
    b->SetEulerAngles({0, 45, 0});        // a corner reaches out to 2.3 - 1.414
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), ElementsAre("A.Trigger:B", "B.Trigger:A"));
    (void)a;
}

TEST(Physics, DestroyingTheOtherSideDuringTheCallbackIsSafe) {
    Fixture f;
    Node *ball = f.Sphere("Ball", {0, 0, 0}, 1, true);
    f.Box("Gold", {0, 0, 0}, {1, 1, 1}, false);
    ball->GetComponent<Probe>()->onTrigger = [](Collider &other) { other.node().Destroy(); };
    f.StepPhysics();
    // The gold is dying when its own side comes up: its call is dropped, nothing crashes.
    EXPECT_THAT(f.Triggers(), ElementsAre("Ball.Trigger:Gold"));
    EXPECT_EQ(f.run.engine().FindNode("Gold"), nullptr);
    f.j.clear();
    f.run.Step(5);
    EXPECT_THAT(f.Triggers(), IsEmpty());
}

TEST(Physics, AColliderDisabledDuringTheDispatchHasItsPendingContactsDropped) {
    Fixture f;
    // Made in this order, so contacts go Ball-First, then Ball-Second (creation-id order).
    Node *ball = f.Sphere("Ball", {0, 0, 0}, 2, true);
    f.Box("First", {0, 0, -1}, {1, 1, 1}, false);
    Node *second = f.Box("Second", {0, 0, 1}, {1, 1, 1}, false);
    ball->GetComponent<Probe>()->onTrigger = [&](Collider &other) {
        if (other.node().Name() == "First")
            second->GetComponent<BoxCollider>()->SetEnabled(false);
    };
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), ElementsAre("Ball.Trigger:First", "First.Trigger:Ball"));
    // Enabled again while still inside, it reports a new contact.
    f.j.clear();
    ball->GetComponent<Probe>()->onTrigger = nullptr;
    second->GetComponent<BoxCollider>()->SetEnabled(true);
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), ElementsAre("Ball.Trigger:Second", "Second.Trigger:Ball"));
}

TEST(Physics, ContactsReachEveryEnabledComponentOfBothNodes) {
    Fixture f;
    Node *ball = f.Sphere("Ball", {0, 0, 0}, 1, true);
    f.Box("Gate", {0, 0, 0}, {1, 1, 1}, false);
    auto *second = ball->AddComponent<Probe>(f.j, "BallTwo");
    second->logUpdates = false;
    auto *off = ball->AddComponent<Probe>(f.j, "BallOff");
    off->SetEnabled(false);
    Node *inactive = f.Sphere("Hidden", {0, 0, 0}, 1, true);
    inactive->SetActive(false); // its collider is out of the world
    f.StepPhysics();
    EXPECT_THAT(f.Triggers(), ElementsAre("Ball.Trigger:Gate", "BallTwo.Trigger:Gate", "Gate.Trigger:Ball"));
}
