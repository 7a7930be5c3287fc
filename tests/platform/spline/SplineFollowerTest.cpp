#include "platform/spline/SplineFollower.h"

#include "platform/engine/Log.h"
#include "platform/spline/Spline.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace hr {
namespace {

constexpr float kFixedStep = 0.02f;
constexpr glm::vec3 kX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kY{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kZ{0.0f, 0.0f, 1.0f};

Spline MakeSpline(const std::vector<glm::vec3> &positions) {
    Spline spline;
    for (glm::vec3 p : positions)
        spline.AddControlPoint({p});
    return spline;
}

Spline Straight(float length) { return MakeSpline({{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}}); }

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void StepFixed(SplineFollower &follower, int steps) {
    for (int i = 0; i < steps; ++i)
        follower.Step(kFixedStep);
}

TEST(SplineFollower, DistanceAfterFixedStepsIsSpeedTimesTime) {
    Spline road = Straight(4000.0f);
    struct Case {
        float speed, start;
        int steps;
    } cases[] = {{40.0f, 0.0f, 50}, {48.0f, 50.0f, 137}, {-10.0f, 100.0f, 20}, {40.0f, 50.0f, 3000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " units/s from " << c.start << " for " << c.steps << " steps");
        SplineFollower follower;
        follower.SetSpline(&road);
        follower.SetSpeed(c.speed);
        follower.SetPosition(c.start);
        follower.Play();
        StepFixed(follower, c.steps);
        // A run clock computes speed x elapsed + start; thousands of steps must not drift from it.
        const float expected = c.start + c.speed * kFixedStep * static_cast<float>(c.steps);
        EXPECT_NEAR(follower.Position(), expected, 1e-3f);
        ExpectNear(follower.PosePosition(), {0, 0, expected}, 1e-2f);
    }
}

TEST(SplineFollower, StopKeepsItsPlace) {
    Spline road = Straight(100.0f);
    SplineFollower follower;
    follower.SetSpline(&road);
    follower.SetSpeed(20.0f);
    EXPECT_FALSE(follower.IsPlaying());
    StepFixed(follower, 10);
    EXPECT_EQ(follower.Position(), 0.0f); // not started yet
    follower.Play();
    EXPECT_TRUE(follower.IsPlaying());
    StepFixed(follower, 10);
    follower.Stop();
    EXPECT_FALSE(follower.IsPlaying());
    StepFixed(follower, 25);
    EXPECT_NEAR(follower.Position(), 4.0f, 1e-5f);
    ExpectNear(follower.PosePosition(), {0, 0, 4}, 1e-4f);
    follower.Play();
    StepFixed(follower, 5);
    EXPECT_NEAR(follower.Position(), 6.0f, 1e-5f);
}

TEST(SplineFollower, FollowsACurveByArcLengthFacingAlongIt) {
    // Quarter circle of radius 50, points every 10 degrees, bending right from +Z to +X.
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 9; ++i) {
        float a = glm::radians(10.0f * static_cast<float>(i));
        points.emplace_back(50.0f - 50.0f * std::cos(a), 0.0f, 50.0f * std::sin(a));
    }
    Spline arc = MakeSpline(points);
    SplineFollower follower;
    follower.SetSpline(&arc);
    follower.SetSpeed(10.0f);
    follower.SetPosition(arc.ControlPointDistance(2));
    follower.Play();
    // Five seconds at 10 units/s: 50 units of arc, 57.3 degrees further round the circle.
    StepFixed(follower, 250);
    float angle = glm::radians(20.0f) + 50.0f / 50.0f;
    ExpectNear(follower.PosePosition(), {50.0f - 50.0f * std::cos(angle), 0.0f, 50.0f * std::sin(angle)}, 0.05f);
    glm::vec3 heading(std::sin(angle), 0.0f, std::cos(angle));
    EXPECT_GT(glm::dot(follower.PoseRotation() * kZ, heading), 0.9999f);
    ExpectNear(follower.PoseRotation() * kY, kY, 1e-4f);
}

TEST(SplineFollower, PositionOutsideTheSplineIsKeptAndThePoseClamped) {
    Spline road = Straight(100.0f);
    SplineFollower follower;
    follower.SetSpline(&road);
    follower.SetPosition(-12.0f); // a revive just before a segment's first point
    EXPECT_EQ(follower.Position(), -12.0f);
    ExpectNear(follower.PosePosition(), {0, 0, 0}, 1e-5f);
    follower.SetSpeed(40.0f);
    follower.Play();
    StepFixed(follower, 15); // 12 units: exactly at the start
    EXPECT_NEAR(follower.Position(), 0.0f, 1e-4f);
    StepFixed(follower, 25); // 20 more
    ExpectNear(follower.PosePosition(), {0, 0, 20}, 1e-3f);

    follower.SetPosition(130.0f);
    StepFixed(follower, 10);
    EXPECT_NEAR(follower.Position(), 138.0f, 1e-4f);
    ExpectNear(follower.PosePosition(), {0, 0, 100}, 1e-3f);
}

TEST(SplineFollower, SwitchToLandsAtARelativePosition) {
    Spline first = Straight(100.0f);
    Spline second = MakeSpline({{30, -20, 140}, {30, -20, 180}, {30, -20, 220}});
    SplineFollower follower;
    follower.SetSpline(&first);
    follower.SetPosition(90.0f);
    follower.SwitchTo(&second, 0.0f, 0.0f);
    EXPECT_EQ(follower.GetSpline(), &second);
    EXPECT_EQ(follower.Position(), 0.0f);
    ExpectNear(follower.PosePosition(), {30, -20, 140}, 1e-4f);

    follower.SwitchTo(&first, 0.25f, 0.0f);
    EXPECT_NEAR(follower.Position(), 25.0f, 1e-4f);
    follower.SwitchTo(&first, 7.0f, 0.0f); // clamped to the end
    EXPECT_NEAR(follower.Position(), 100.0f, 1e-3f);
}

TEST(SplineFollower, TransitionBlendsThePoseOverItsTime) {
    Spline first = Straight(100.0f);
    // Heads along +X: the rotation turns a quarter round during the blend.
    Spline second = MakeSpline({{40, 10, 100}, {80, 10, 100}, {120, 10, 100}});
    SplineFollower follower;
    follower.SetSpline(&first);
    follower.SetPosition(100.0f);
    const glm::vec3 from(0, 0, 100), to(40, 10, 100);

    follower.SwitchTo(&second, 0.0f, 0.5f);
    ExpectNear(follower.PosePosition(), from, 1e-4f); // no jump at the switch
    StepFixed(follower, 12);                          // 0.24 s of 0.5
    ExpectNear(follower.PosePosition(), glm::mix(from, to, 0.48f), 1e-3f);
    glm::vec3 forward = follower.PoseRotation() * kZ;
    EXPECT_GT(forward.x, 0.1f);
    EXPECT_GT(forward.z, 0.1f);
    StepFixed(follower, 13); // 0.5 s: done
    ExpectNear(follower.PosePosition(), to, 1e-4f);
    ExpectNear(follower.PoseRotation() * kZ, kX, 1e-4f);

    // While playing, the place on the new spline runs on during the blend.
    follower.SwitchTo(&first, 0.0f, 0.2f);
    follower.SetSpeed(50.0f);
    follower.Play();
    StepFixed(follower, 10);
    EXPECT_NEAR(follower.Position(), 10.0f, 1e-4f);
    ExpectNear(follower.PosePosition(), {0, 0, 10}, 1e-3f);
    // Setting the position ends a blend at once.
    follower.SwitchTo(&second, 0.5f, 1.0f);
    follower.SetPosition(5.0f);
    ExpectNear(follower.PosePosition(), {45, 10, 100}, 1e-3f);
}

TEST(SplineFollower, RefusesBadInputAndSurvivesAMissingSpline) {
    LogCapture log;
    SplineFollower follower;
    follower.SetSpeed(10.0f);
    follower.Play();
    StepFixed(follower, 5);
    StepFixed(follower, 5);
    EXPECT_NEAR(follower.Position(), 2.0f, 1e-5f);
    ExpectNear(follower.PosePosition(), {0, 0, 0}, 0.0f);
    int warnings = 0;
    for (const LogLine &line : log.Lines())
        warnings += line.level == LogLevel::Warning && line.text.find("without a spline") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    follower.Step(-0.02f);
    follower.Step(std::nanf(""));
    follower.SetSpeed(std::nanf(""));
    follower.SetPosition(INFINITY);
    EXPECT_NEAR(follower.Position(), 2.0f, 1e-5f);
    EXPECT_EQ(follower.Speed(), 10.0f);
    EXPECT_TRUE(log.Contains("SplineFollower::Step: step of -0.02 s refused", LogLevel::Error));
    EXPECT_TRUE(log.Contains("SplineFollower::SetSpeed: speed is not finite", LogLevel::Error));
    EXPECT_TRUE(log.Contains("SplineFollower::SetPosition: distance is not finite", LogLevel::Error));
}

} // namespace
} // namespace hr
