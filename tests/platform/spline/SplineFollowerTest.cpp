/*
 * Runs a spline follower inside a headless engine and compares its distance and the node's pose
 * with values worked out by hand. The follower moves in fixed steps while the tests advance
 * frames, so expected distances come from the engine's step counter, read before and after, and
 * not from the number of frames. Most splines are straight lines along +Z, where the distance is
 * simply the z coordinate. A spline is declared before the rig that points to it, so it outlives
 * the follower.
 */
#include "platform/spline/SplineFollower.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/spline/Spline.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace hr {
namespace {

// Must equal the engine's fixed step, because the expected distances are multiples of it.
constexpr float kFixedStep = 0.02f;
constexpr glm::vec3 kX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kY{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kZ{0.0f, 0.0f, 1.0f};

// Sets just the position of each control point; whatever else a point holds keeps its default.
Spline MakeSpline(const std::vector<glm::vec3> &positions) {
    Spline spline;
    for (glm::vec3 p : positions)
        spline.AddControlPoint({p});
    return spline;
}

// Starts at the origin with the middle point halfway, so distance s lies at (0, 0, s) and a wrong
// distance shows directly in z.
Spline Straight(float length) { return MakeSpline({{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}}); }

// Compares each axis by itself; a tolerance of 0 demands exact equality, which the tests use to
// show that a node was not touched.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A runner node in a headless scene; the first frame (Start) has run.
struct Rig {
    // Owns the engine in which the two pointers below live, so they are valid only as long as the
    // rig.
    HeadlessRunner run;
    Node *node = nullptr;
    SplineFollower *follower = nullptr;

    // The spline is set before the first frame so that Start already finds it. Null is allowed,
    // for the test without a spline.
    explicit Rig(const Spline *spline) {
        node = run.engine().CreateNode("Runner");
        follower = node->AddComponent<SplineFollower>();
        follower->SetSpline(spline);
        run.Step();
    }
    // That first frame may already have run fixed steps, so tests take the difference of two
    // readings and do not count from zero.
    uint64_t FixedSteps() { return run.engine().TimeValues().fixedStepCount; }
};

TEST(SplineFollower, DistanceAfterFixedStepsIsSpeedTimesTime) {
    Spline road = Straight(4000.0f);
    // The second case runs 75 frames of 1/30 s, or 2.5 s: about 125 steps of 0.96 units, from 50
    // to about 170. The last runs a minute, 3000 steps, and ends near 2450, still on the 4000-unit
    // road.
    struct Case {
        float speed, start, frameSeconds;
        int frames;
    } cases[] = {{40.0f, 0.0f, 1.0f / 60.0f, 60},
                 {48.0f, 50.0f, 1.0f / 30.0f, 75},
                 {-10.0f, 100.0f, 1.0f / 60.0f, 31},
                 {40.0f, 50.0f, 1.0f / 60.0f, 3600}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " units/s from " << c.start << ", " << c.frames << " frames of "
                                        << c.frameSeconds << " s");
        Rig rig(&road);
        rig.follower->SetSpeed(c.speed);
        rig.follower->SetPosition(c.start);
        rig.follower->Play();
        const uint64_t before = rig.FixedSteps();
        for (int i = 0; i < c.frames; ++i)
            rig.run.engine().Frame(c.frameSeconds);
        const auto steps = static_cast<float>(rig.FixedSteps() - before);
        // Frames and fixed steps do not line up, so a remainder can shift the count by one. The
        // distance below uses the real count and can be far stricter.
        EXPECT_NEAR(steps, c.frameSeconds * static_cast<float>(c.frames) / kFixedStep, 1.0f);
        // A run clock computes speed x elapsed steps + start; thousands of steps must not drift.
        const float expected = c.start + c.speed * kFixedStep * steps;
        // Adding 0.8 to a float 3000 times would round at each addition, and this tolerance is too
        // tight for such a sum.
        EXPECT_NEAR(rig.follower->Position(), expected, 1e-3f);
        ExpectNear(rig.node->Position(), {0, 0, expected}, 1e-2f);
    }
}

TEST(SplineFollower, StopKeepsItsPlaceAndLeavesTheNodeAlone) {
    Spline road = Straight(100.0f);
    Rig rig(&road);
    rig.follower->SetSpeed(20.0f);
    EXPECT_FALSE(rig.follower->IsPlaying());
    rig.run.Step(30);
    EXPECT_EQ(rig.follower->Position(), 0.0f); // not played yet

    rig.follower->Play();
    EXPECT_TRUE(rig.follower->IsPlaying());
    uint64_t before = rig.FixedSteps();
    rig.run.Step(30);
    // Taken from the steps that really ran, as the position reached at the moment of the stop.
    const float travelled = 20.0f * kFixedStep * static_cast<float>(rig.FixedSteps() - before);
    rig.follower->Stop();
    EXPECT_FALSE(rig.follower->IsPlaying());

    // Another mover (a jump) owns the node while the follower is stopped.
    rig.node->SetPosition({7, 8, 9});
    rig.run.Step(30);
    EXPECT_NEAR(rig.follower->Position(), travelled, 1e-4f);
    // The point lies off the road, so one pose write by the stopped follower would be noticed.
    ExpectNear(rig.node->Position(), {7, 8, 9}, 0.0f);

    rig.follower->Play();
    before = rig.FixedSteps();
    rig.run.Step(6);
    // Time spent stopped must not count: the distance goes on from where it was, not from where it
    // would have been.
    EXPECT_NEAR(rig.follower->Position(),
                travelled + 20.0f * kFixedStep * static_cast<float>(rig.FixedSteps() - before), 1e-4f);
    // Playing again takes the node back from the other mover and puts it on the spline.
    ExpectNear(rig.node->Position(), {0, 0, rig.follower->Position()}, 1e-3f);
}

TEST(SplineFollower, StartsAtItsInitialPosition) {
    Spline road = Straight(100.0f);
    // Built by hand because the rig's constructor already runs Start, and the initial position has
    // to be set before that.
    HeadlessRunner run;
    Node *node = run.engine().CreateNode("Runner");
    auto *follower = node->AddComponent<SplineFollower>();
    follower->SetSpline(&road);
    follower->SetInitialPosition(35.0f);
    EXPECT_EQ(follower->InitialPosition(), 35.0f);
    // The initial position is only stored until Start applies it.
    EXPECT_EQ(follower->Position(), 0.0f);
    run.Step(); // Start
    EXPECT_EQ(follower->Position(), 35.0f);
    ExpectNear(node->Position(), {0, 0, 35}, 1e-3f);
    // Later changes of the initial position do not move a started follower.
    follower->SetInitialPosition(10.0f);
    run.Step();
    EXPECT_EQ(follower->Position(), 35.0f);
}

TEST(SplineFollower, FollowsACurveByArcLengthFacingAlongIt) {
    // Quarter circle of radius 50, points every 10 degrees, bending right from +Z to +X.
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 9; ++i) {
        float a = glm::radians(10.0f * static_cast<float>(i));
        // The circle's centre is (50, 0, 0): angle 0 gives the origin and 90 degrees gives (50, 0,
        // 50).
        points.emplace_back(50.0f - 50.0f * std::cos(a), 0.0f, 50.0f * std::sin(a));
    }
    Spline arc = MakeSpline(points);
    Rig rig(&arc);
    rig.follower->SetSpeed(10.0f);
    // Points are 10 degrees apart, so point 2 sits at 20 degrees, the angle the expected value
    // starts from.
    rig.follower->SetPosition(arc.ControlPointDistance(2));
    rig.follower->Play();
    const uint64_t before = rig.FixedSteps();
    // About 50 units, one radian on this circle, which ends near 77 degrees and so stays on the
    // arc.
    rig.run.StepSeconds(5.0);
    const float travelled = 10.0f * kFixedStep * static_cast<float>(rig.FixedSteps() - before);
    // On a circle the angle is arc length divided by radius. This holds only if the follower moves
    // by true length and not by curve parameter.
    float angle = glm::radians(20.0f) + travelled / 50.0f;
    ExpectNear(rig.node->Position(), {50.0f - 50.0f * std::cos(angle), 0.0f, 50.0f * std::sin(angle)}, 0.05f);
    // The direction of travel is the derivative of the position by the angle, already of unit
    // length.
    glm::vec3 heading(std::sin(angle), 0.0f, std::cos(angle));
    // Allows less than one degree between the two directions.
    EXPECT_GT(glm::dot(rig.node->Forward(), heading), 0.9999f);
    ExpectNear(rig.node->Up(), kY, 1e-4f);
}

TEST(SplineFollower, PositionOutsideTheSplineIsKeptAndThePoseClamped) {
    Spline road = Straight(100.0f);
    Rig rig(&road);
    rig.follower->SetPosition(-12.0f); // a revive just before a segment's first point
    EXPECT_EQ(rig.follower->Position(), -12.0f);
    // The distance keeps its value below zero while the pose stops at the first point, before any
    // step has run.
    ExpectNear(rig.node->Position(), {0, 0, 0}, 1e-5f);
    rig.follower->SetSpeed(40.0f);
    rig.follower->Play();
    uint64_t before = rig.FixedSteps();
    rig.run.Step(60);
    // At 0.8 units a step the follower needs 15 steps to get from -12 to 0. The check on z below
    // holds because enough frames run to pass that point.
    float position = -12.0f + 40.0f * kFixedStep * static_cast<float>(rig.FixedSteps() - before);
    EXPECT_NEAR(rig.follower->Position(), position, 1e-4f);
    ExpectNear(rig.node->Position(), {0, 0, position}, 1e-3f);

    rig.follower->SetPosition(130.0f);
    before = rig.FixedSteps();
    rig.run.Step(12);
    // The distance goes on counting past the 100-unit end; only the pose is held there.
    EXPECT_NEAR(rig.follower->Position(), 130.0f + 40.0f * kFixedStep * static_cast<float>(rig.FixedSteps() - before),
                1e-4f);
    ExpectNear(rig.node->Position(), {0, 0, 100}, 1e-3f);
}

TEST(SplineFollower, SwitchToLandsAtARelativePosition) {
    Spline first = Straight(100.0f);
    // Set off to the side and lower, so a pose on the wrong spline cannot match.
    Spline second = MakeSpline({{30, -20, 140}, {30, -20, 180}, {30, -20, 220}});
    Rig rig(&first);
    rig.follower->SetPosition(90.0f);
    // The second argument is a fraction of the new spline's length, and a third argument of 0
    // switches without a blend.
    rig.follower->SwitchTo(&second, 0.0f, 0.0f);
    EXPECT_EQ(rig.follower->GetSpline(), &second);
    EXPECT_EQ(rig.follower->Position(), 0.0f);
    ExpectNear(rig.node->Position(), {30, -20, 140}, 1e-4f);

    rig.follower->SwitchTo(&first, 0.25f, 0.0f);
    // A quarter of the 100-unit spline.
    EXPECT_NEAR(rig.follower->Position(), 25.0f, 1e-4f);
    rig.follower->SwitchTo(&first, 7.0f, 0.0f); // clamped to the end
    EXPECT_NEAR(rig.follower->Position(), 100.0f, 1e-3f);
}

TEST(SplineFollower, TransitionBlendsThePoseOverItsTime) {
    Spline first = Straight(100.0f);
    // Heads along +X: the rotation turns a quarter round during the blend.
    Spline second = MakeSpline({{40, 10, 100}, {80, 10, 100}, {120, 10, 100}});
    Rig rig(&first);
    rig.follower->SetPosition(100.0f);
    const glm::vec3 from(0, 0, 100);

    rig.follower->SwitchTo(&second, 0.0f, 0.5f);
    // The blend begins at the old pose, so its weight is still 0 here.
    ExpectNear(rig.node->Position(), from, 1e-4f); // no jump at the switch
    rig.follower->SetSpeed(10.0f);
    rig.follower->Play();
    int steps = 0;
    // Counts fixed steps because a frame may run none, one or several, and the blend is measured
    // in their time.
    while (steps < 12) { // 0.24 s of the 0.5 s blend
        uint64_t before = rig.FixedSteps();
        rig.run.Step();
        steps += static_cast<int>(rig.FixedSteps() - before);
    }
    // With exactly 12 steps the weight is 0.24 / 0.5 = 0.48.
    const float w = static_cast<float>(steps) * kFixedStep / 0.5f;
    // The follower keeps moving during the blend, so the target moves too: 12 steps give x = 42.4,
    // and the blended x is 0.48 * 42.4, about 20.35.
    const glm::vec3 target(40.0f + 10.0f * kFixedStep * static_cast<float>(steps), 10.0f, 100.0f);
    ExpectNear(rig.node->Position(), glm::mix(from, target, w), 1e-3f);
    glm::vec3 forward = rig.node->Forward();
    // Both parts being positive shows a heading between the old +Z and the new +X, without fixing
    // how the rotation is blended.
    EXPECT_GT(forward.x, 0.1f);
    EXPECT_GT(forward.z, 0.1f);

    rig.run.StepSeconds(0.3); // the blend is over: on the spline
    // The distance counts from the start of the second spline, whose first point is at x = 40.
    ExpectNear(rig.node->Position(), {40.0f + rig.follower->Position(), 10.0f, 100.0f}, 1e-3f);
    ExpectNear(rig.node->Forward(), kX, 1e-4f);

    // Setting the position ends a blend at once.
    rig.follower->SwitchTo(&first, 0.5f, 1.0f);
    // Called while the one-second blend has just begun; a blend still running would keep the node
    // near its old pose.
    rig.follower->SetPosition(5.0f);
    ExpectNear(rig.node->Position(), {0, 0, 5}, 1e-3f);
    ExpectNear(rig.node->Forward(), kZ, 1e-4f);
}

TEST(SplineFollower, RefusesBadInputAndSurvivesAMissingSpline) {
    LogCapture log;
    // Comes after the log capture so that a warning from the first frame is counted too.
    Rig rig(nullptr);
    rig.node->SetPosition({1, 2, 3});
    rig.follower->SetSpeed(10.0f);
    rig.follower->Play();
    uint64_t before = rig.FixedSteps();
    rig.run.Step(20);
    // The distance advances even with nothing to follow, while the node stays where it was put.
    EXPECT_NEAR(rig.follower->Position(), 10.0f * kFixedStep * static_cast<float>(rig.FixedSteps() - before), 1e-4f);
    ExpectNear(rig.node->Position(), {1, 2, 3}, 0.0f);
    int warnings = 0;
    for (const LogLine &line : log.Lines())
        warnings += line.level == LogLevel::Warning && line.text.find("without a spline") != std::string::npos;
    // Twenty frames give one warning, so a missing spline does not flood the log at each step.
    EXPECT_EQ(warnings, 1);

    rig.follower->Stop();
    // Remembered after the stop, so a later change can only come from the refused calls.
    const float kept = rig.follower->Position();
    rig.follower->SetSpeed(std::nanf(""));
    rig.follower->SetPosition(INFINITY);
    rig.follower->SwitchTo(nullptr, std::nanf(""), 0.0f);
    // A refused call must change nothing: one stored NaN would spoil each position computed after
    // it.
    EXPECT_EQ(rig.follower->Position(), kept);
    EXPECT_EQ(rig.follower->Speed(), 10.0f);
    EXPECT_TRUE(log.Contains("SplineFollower::SetSpeed: speed is not finite (nan) on 'Runner'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("SplineFollower::SetPosition: distance is not finite (inf) on 'Runner'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("SplineFollower::SwitchTo: relative position nan", LogLevel::Error));
}

} // namespace
} // namespace hr
