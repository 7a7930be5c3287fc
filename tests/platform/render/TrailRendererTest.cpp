/*
 * Drives a trail by moving its node and stepping a headless engine, then checks which points were
 * laid, how they age and when they go. A step here is one frame of 1/60 s, and points are recorded
 * during the step, so a move shows up only after the next one. The width and colour case needs no
 * engine, as it only evaluates the trail's settings.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

// The members initialise in the order they are declared: the node needs the runner's engine and
// the trail needs the node, so they must not be reordered.
struct Mover {
    HeadlessRunner run;
    Node *node = run.engine().CreateNode("Ball");
    TrailRenderer *trail = node->AddComponent<TrailRenderer>();

    // Moves the node by `step` before each of `frames` frames.
    void Move(glm::vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The position is set before the step, so each frame records the place just reached.
            node->SetPosition(node->Position() + step);
            run.Step();
        }
    }
};

TEST(TrailRenderer, RecordsWhereTheNodeWentAndExpiresPoints) {
    Mover m;
    m.trail->time = 0.45f; // 27 frames
    m.trail->minVertexDistance = 0.1f;
    m.run.Step(); // the start point
    ASSERT_EQ(m.trail->PositionCount(), 1);
    EXPECT_EQ(m.trail->Points()[0].position, glm::vec3(0));

    m.Move({1, 0, 0}, 10);
    ASSERT_EQ(m.trail->PositionCount(), 11);
    EXPECT_EQ(m.trail->Points().back().position, glm::vec3(10, 0, 0));
    // Exactly zero: a point is not aged in the frame that lays it.
    EXPECT_EQ(m.trail->Points().back().ageSeconds, 0.0f);
    EXPECT_NEAR(m.trail->Points().front().ageSeconds, 10.0f / 60.0f, 1e-5f);

    // Standing still adds nothing, and each point goes once it has lived its 0.45 s, oldest first.
    m.run.Step(15);
    EXPECT_EQ(m.trail->PositionCount(), 11);
    // At 35 frames after the start, the point at x = 8 is 27 frames old and gone, while those at 9
    // and 10 are 26 and 25 frames old and stay.
    m.run.Step(10);
    ASSERT_EQ(m.trail->PositionCount(), 2);
    EXPECT_EQ(m.trail->Points()[0].position, glm::vec3(9, 0, 0));
    // The last two reach 29 and 28 frames. The node has not moved, so no new point takes their
    // place.
    m.run.Step(3);
    EXPECT_EQ(m.trail->PositionCount(), 0);
    // Moving again starts a fresh trail.
    m.Move({0, 0, 1}, 1);
    ASSERT_EQ(m.trail->PositionCount(), 1);
    EXPECT_EQ(m.trail->Points()[0].position, glm::vec3(10, 0, 1));
}

TEST(TrailRenderer, KeepsItsPointsApartByTheMinimumDistance) {
    Mover m;
    m.trail->minVertexDistance = 0.1f;
    m.run.Step();
    // After the start point, points fall at 0.12, 0.24 and 0.36, the first steps at least 0.1 from
    // the one before. The final 0.40 is only 0.04 further, which makes 4.
    m.Move({0.04f, 0, 0}, 10); // 0.4 units in 0.04 steps: a point each time 0.1 is reached
    EXPECT_EQ(m.trail->PositionCount(), 4);
    for (size_t i = 1; i < m.trail->Points().size(); ++i)
        EXPECT_GE(glm::distance(m.trail->Points()[i].position, m.trail->Points()[i - 1].position), 0.1f);
}

TEST(TrailRenderer, RecordsWorldPositionsOnGameTime) {
    Mover m;
    Node *runner = m.run.engine().CreateNode("Runner");
    m.node->SetParent(runner, false);
    m.node->SetLocalPosition({0, 1, 0});
    runner->SetPosition({0, 0, 100});
    m.run.Step();
    ASSERT_EQ(m.trail->PositionCount(), 1);
    EXPECT_EQ(m.trail->Points()[0].position, glm::vec3(0, 1, 100));
    // A paused game ages nothing.
    Time::SetTimeScale(0);
    m.run.Step(120);
    EXPECT_EQ(m.trail->Points()[0].ageSeconds, 0.0f);
    Time::SetTimeScale(1);
}

TEST(TrailRenderer, ClearAndDisableDropThePoints) {
    Mover m;
    m.Move({1, 0, 0}, 5);
    EXPECT_EQ(m.trail->PositionCount(), 5);
    m.trail->Clear();
    EXPECT_EQ(m.trail->PositionCount(), 0);
    m.Move({1, 0, 0}, 3);
    // Checked without another step: deactivating the node drops the points at once.
    m.node->SetActive(false);
    EXPECT_EQ(m.trail->PositionCount(), 0);
    m.node->SetActive(true);
    m.trail->emitting = false;
    m.Move({1, 0, 0}, 3);
    EXPECT_EQ(m.trail->PositionCount(), 0);
}

TEST(TrailRenderer, WidthAndColourAlongTheTrail) {
    TrailRenderer trail;
    trail.startWidth = 0.8f;
    trail.endWidth = 0.0f;
    // Alpha has keys of its own, each a value followed by its place along the trail, so it can
    // peak at 0.25 while the colour stays red throughout.
    trail.colorGradient.SetKeys({{glm::vec3(1, 0, 0), 0}, {glm::vec3(1, 0, 0), 1}},
                                {{0.04f, 0}, {0.8f, 0.25f}, {0, 1}});
    EXPECT_FLOAT_EQ(trail.WidthAt(0), 0.8f);
    EXPECT_FLOAT_EQ(trail.WidthAt(0.5f), 0.4f);
    // Positions past the end are held at 1; carrying the line on to 2 would give a width of -0.8.
    EXPECT_FLOAT_EQ(trail.WidthAt(2), 0.0f);
    EXPECT_FLOAT_EQ(trail.ColorAt(0.25f).a, 0.8f);
    EXPECT_EQ(glm::vec3(trail.ColorAt(0.6f)), glm::vec3(1, 0, 0));
}

} // namespace
} // namespace hr
