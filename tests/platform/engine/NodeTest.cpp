/*
 * Checks the scene tree: node lifetime, path lookup, sibling order, activity, component search and
 * transforms composed through parents. The tests build small trees in a HeadlessRunner's engine,
 * change them, and read the result back directly, from the journal that Probe components write, or
 * from captured error messages. A node belongs to its parent or scene, or to a unique_ptr while
 * detached, so the raw pointers used here are good only until a destroyed node is removed at the
 * end of a frame.
 */
#include "platform/engine/Node.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/platform/engine/Probe.h"

#include <glm/gtc/epsilon.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace hr;
using hr::test::Journal;
using hr::test::Probe;
using ::testing::ElementsAre;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(glm::quat a, glm::quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f); }

} // namespace

TEST(Ref, ReadsEmptyOnceTheTargetIsDestroyedAndNeverAliasesALaterObject) {
    HeadlessRunner run;
    Node *a = run.engine().CreateNode("A");
    Ref<Node> ref = a;
    Ref<Node> copy = ref;
    EXPECT_EQ(ref.Get(), a);
    a->Destroy();
    EXPECT_TRUE(ref); // deferred: still there this frame
    // The node is removed at the end of this frame, and the copy goes empty together with the
    // original.
    run.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copy);
    // The freed slot is reused by the next object; the old Ref still reads empty.
    Node *b = run.engine().CreateNode("B");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<Node>(b).Get(), b);
    EXPECT_FALSE(Ref<Node>());
}

TEST(Node, FindPathAndSiblingOrder) {
    HeadlessRunner run;
    Node *root = run.engine().CreateNode("Canvas");
    Node *popup = run.engine().CreateNode("Popup", root);
    Node *a = run.engine().CreateNode("a", popup);
    Node *b = run.engine().CreateNode("b", popup);
    Node *c = run.engine().CreateNode("c", popup);
    Node *ok = run.engine().CreateNode("btnOk", b);
    ok->SetActive(false); // inactive nodes are found too
    // Find starts below the node it is called on, so "Canvas" is not in the path, whereas FindNode
    // and Path include the root's name. A doubled slash is not collapsed and matches nothing.
    EXPECT_EQ(root->Find("Popup/b/btnOk"), ok);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(root->Find("Popup/x"), nullptr);
    EXPECT_EQ(root->Find("Popup//b"), nullptr);
    EXPECT_EQ(run.engine().FindNode("Canvas/Popup/b/btnOk"), ok);
    EXPECT_EQ(ok->Path(), "Canvas/Popup/b/btnOk");

    // The children read c a b after this call, a b c after the next one, and b c a once index 99
    // is clamped to the last place, 2.
    c->SetAsFirstSibling();
    EXPECT_EQ(popup->Child(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1);
    c->SetAsLastSibling();
    a->SetSiblingIndex(99); // clamped
    EXPECT_EQ(popup->Child(0), b);
    EXPECT_EQ(popup->Child(1), c);
    EXPECT_EQ(popup->Child(2), a);
    LogCapture log;
    EXPECT_EQ(popup->Child(3), nullptr);
    EXPECT_TRUE(log.Contains("Node::Child: index 3 out of range (3 children) in 'Canvas/Popup'", LogLevel::Error));
}

TEST(Node, SetParentRefusesCyclesAndDyingNodes) {
    HeadlessRunner run;
    Node *a = run.engine().CreateNode("A");
    Node *b = run.engine().CreateNode("B", a);
    LogCapture log;
    // B already hangs under A, so obeying would close a loop with no root. The call is refused and
    // A stays a root.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("cannot go under 'A/B', which is inside it", LogLevel::Error));
    auto detached = std::make_unique<Node>("D");
    // The unique_ptr still owns D, so SetParent refuses it; AddChild and AddRoot, which take the
    // pointer over, are the ways into a tree.
    detached->SetParent(a);
    EXPECT_TRUE(log.Contains("is detached", LogLevel::Error));
}

TEST(Node, ActivityFollowsTheParentAndReparenting) {
    // Declared before the runner so that it is destroyed after it: probes still write here during
    // teardown.
    Journal j;
    HeadlessRunner run;
    Node *off = run.engine().CreateNode("Off");
    off->SetActive(false);
    Node *n = run.engine().CreateNode("N");
    Node *child = run.engine().CreateNode("C", n);
    // The child gets its probe first, so the orders expected below come from the tree and not from
    // the order of creation.
    child->AddComponent<Probe>(j, "C");
    n->AddComponent<Probe>(j, "N");
    j.clear();
    n->SetParent(off);
    EXPECT_FALSE(n->ActiveInHierarchy());
    // N keeps its own flag and is inactive only through its parent, which is why leaving Off
    // enables it again without a SetActive call.
    EXPECT_TRUE(n->ActiveSelf());
    EXPECT_THAT(j, ElementsAre("C.OnDisable", "N.OnDisable"));
    j.clear();
    n->SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_THAT(j, ElementsAre("N.OnEnable", "C.OnEnable"));
    // Detaching leaves the scene: the subtree goes inactive.
    j.clear();
    std::unique_ptr<Node> owned = n->Detach();
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_THAT(j, ElementsAre("C.OnDisable", "N.OnDisable"));
    run.engine().CurrentScene().AddRoot(std::move(owned));
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST(Node, ACallbackThatChangesTheTreeMidWalkIsSafe) {
    Journal j;
    HeadlessRunner run;
    // P's OnEnable deactivates its child C before C's turn, and adds a new child N.
    struct Meddler : Component {
        void OnEnable() override {
            // C is switched off before the walk reaches it, so it does not even wake and the
            // journal holds no C.Awake.
            node().Child(0)->SetActive(false);
            node().AddChild(std::make_unique<Node>("N"))->AddComponent<Probe>(*journal, "N");
        }
        Journal *journal = nullptr;
    };
    auto p = std::make_unique<Node>("P");
    Node *c = p->AddChild(std::make_unique<Node>("C"));
    c->AddComponent<Probe>(j, "C");
    // The pointer must be set while P is still detached, because AddRoot runs OnEnable, which
    // dereferences it.
    p->AddComponent<Meddler>()->journal = &j;
    run.engine().CurrentScene().AddRoot(std::move(p));
    // C was never enabled, so it is never disabled; N entered once, at once.
    EXPECT_THAT(j, ElementsAre("N.Awake", "N.OnEnable"));
}

TEST(Node, GetComponentsSkipInactiveNodesUnlessAsked) {
    HeadlessRunner run;
    struct Mark : Component {};
    Node *root = run.engine().CreateNode("R");
    Node *a = run.engine().CreateNode("A", root);
    Node *b = run.engine().CreateNode("B", a);
    Mark *mb = b->AddComponent<Mark>();
    Mark *mr = root->AddComponent<Mark>();
    EXPECT_EQ(root->GetComponentInChildren<Mark>(), mr); // itself first
    EXPECT_EQ(b->GetComponentInParent<Mark>(), mb);
    EXPECT_EQ(a->GetComponentInParent<Mark>(), mr);
    // B's own flag stays on, but it is inactive through A, so its Mark drops out of the default
    // searches too.
    a->SetActive(false);
    EXPECT_THAT(root->GetComponentsInChildren<Mark>(), ElementsAre(mr));
    EXPECT_THAT(root->GetComponentsInChildren<Mark>(true), ElementsAre(mr, mb));
    EXPECT_EQ(a->GetComponentInChildren<Mark>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Mark>(true), mb);
    EXPECT_EQ(b->GetComponentInParent<Mark>(true), mb);
    EXPECT_EQ(root->GetComponent<Node>(), nullptr);
}

TEST(Transform, EulerAnglesFollowTheGameWorldConventions) {
    struct Case {
        const char *name;
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 up;
    } cases[] = {
        // Left-handed, Y up: turning right about Y takes forward (+Z) to +X.
        {"yaw 90", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        // Pitch about X tips the nose down.
        {"pitch 90", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"roll 90", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        // Z first, then X, then Y: roll 90 then yaw 90 leaves up pointing along -Z.
        {"roll then yaw", {0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    HeadlessRunner run;
    Node *n = run.engine().CreateNode("N");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        n->SetEulerAngles(c.euler);
        ExpectNear(n->Forward(), c.forward);
        // In the last row the roll takes up from +Y to -X and the yaw then carries it to +Z, while
        // forward is untouched by the roll and ends at +X.
        ExpectNear(n->Up(), c.up);
        ExpectNear(n->Right(), glm::cross(c.up, c.forward)); // left-handed: right = up x forward
    }
}

TEST(Transform, EulerRoundTripsIntoZeroTo360) {
    glm::vec3 angles[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 5},  {89.9f, 45, 10},
                          {0, 0, 0},    {270, 0, 0},     {45, 180, 270}};
    for (glm::vec3 a : angles) {
        SCOPED_TRACE(::testing::Message() << a.x << "," << a.y << "," << a.z);
        glm::vec3 e = EulerFromQuat(QuatFromEuler(a));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Compared as rotations, since different triples can mean the same one: -10 and 350 are
        // the same angle.
        ExpectSameRotation(QuatFromEuler(e), QuatFromEuler(a));
    }
    // At the pole only y - z is defined: the rotation is kept, z reads 0.
    glm::vec3 pole = EulerFromQuat(QuatFromEuler({90, 30, 20}));
    EXPECT_NEAR(pole.z, 0.0f, 1e-3f);
    // At pitch 90, roll turns about the same axis as yaw but the opposite way, so yaw 30 and roll
    // 20 amount to yaw 10 with no roll.
    ExpectSameRotation(QuatFromEuler(pole), QuatFromEuler({90, 30, 20}));
}

TEST(Transform, WorldValuesComposeThroughParentsAndInvert) {
    HeadlessRunner run;
    Node *parent = run.engine().CreateNode("P");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Node *child = run.engine().CreateNode("C", parent);
    child->SetLocalPosition({0, 0, 1}); // one unit forward of the parent, scaled by 2
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns it to
    // (2, 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(parent->TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(parent->InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0}); // rotation only

    // The cache follows a change of an ancestor.
    parent->SetLocalPosition({0, 5, 0});
    ExpectNear(child->Position(), {2, 5, 0});
    // World setters convert to local values through the parent: here the local position becomes
    // (-0.5, -2, 0.5).
    child->SetPosition({1, 1, 1});
    ExpectNear(child->Position(), {1, 1, 1});
    child->SetRotation(QuatFromEuler({0, 0, 0}));
    ExpectNear(child->Forward(), {0, 0, 1});
    // The parent contributes a yaw of 90, so facing world forward takes a local yaw of -90, read
    // back as 270.
    ExpectNear(child->LocalEulerAngles(), {0, 270, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    HeadlessRunner run;
    Node *from = run.engine().CreateNode("From");
    from->SetLocalPosition({1, 2, 3});
    Node *to = run.engine().CreateNode("To");
    to->SetLocalPosition({-5, 0, 0});
    to->SetLocalEulerAngles({0, 180, 0});
    to->SetLocalScale({0.5f, 0.5f, 0.5f});
    Node *n = run.engine().CreateNode("N", from);
    n->SetLocalPosition({1, 0, 0});
    n->SetLocalEulerAngles({0, 30, 0});

    // Keeping the world pose rewrites the local values: under a parent turned 180 and scaled by
    // 0.5, N gets local position (-14, 4, -6), yaw 210 and scale 2.
    n->SetParent(to, true);
    ExpectNear(n->Position(), {2, 2, 3});
    ExpectNear(n->EulerAngles(), {0, 30, 0});
    ExpectNear(n->LossyScale(), {1, 1, 1});

    n->SetParent(from, false);
    ExpectNear(n->LocalScale(), {2, 2, 2}); // the local values stay as they were
    // With the local position kept, N moves in the world, to (-13, 6, -3).
    ExpectNear(n->Position(), from->TransformPoint(n->LocalPosition()));
}

TEST(Transform, NonFiniteValuesAreRefused) {
    HeadlessRunner run;
    Node *n = run.engine().CreateNode("N");
    n->SetLocalPosition({1, 2, 3});
    LogCapture log;
    n->SetLocalPosition({std::nanf(""), 0, 0});
    n->SetLocalScale({INFINITY, 1, 1});
    // One bad component refuses the whole vector: y and z keep 2 and 3 instead of taking the zeros
    // passed with the NaN.
    ExpectNear(n->LocalPosition(), {1, 2, 3});
    ExpectNear(n->LocalScale(), {1, 1, 1});
    EXPECT_TRUE(log.Contains("SetLocalPosition: refused non-finite", LogLevel::Error));
    EXPECT_TRUE(log.Contains("SetLocalScale: refused non-finite", LogLevel::Error));
}
