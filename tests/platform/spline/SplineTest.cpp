#include "platform/spline/Spline.h"

#include "platform/engine/Log.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace hr {
namespace {

Spline MakeSpline(const std::vector<glm::vec3> &positions) {
    Spline spline;
    for (glm::vec3 p : positions)
        spline.AddControlPoint({p});
    return spline;
}

// Points every `stepDegrees` on a circle of `radius` in the XZ plane, starting at the origin
// heading +Z and bending towards +X.
std::vector<glm::vec3> ArcPoints(float radius, float spanDegrees, float stepDegrees) {
    std::vector<glm::vec3> points;
    int steps = static_cast<int>(std::lround(spanDegrees / stepDegrees));
    for (int i = 0; i <= steps; ++i) {
        float a = glm::radians(stepDegrees * static_cast<float>(i));
        points.emplace_back(radius - radius * std::cos(a), 0.0f, radius * std::sin(a));
    }
    return points;
}

glm::vec3 ArcPoint(float radius, float arcLength) {
    float a = arcLength / radius;
    return {radius - radius * std::cos(a), 0.0f, radius * std::sin(a)};
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float AngleDegrees(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

constexpr glm::vec3 kX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kY{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kZ{0.0f, 0.0f, 1.0f};

// Walks the whole spline in small steps and checks that the frame is orthonormal, agrees with
// the tangent and never jumps. Returns the largest turn of up between two steps, in degrees.
float CheckFrameAlong(const Spline &spline, float step) {
    float largestTurn = 0.0f;
    glm::vec3 previousUp = spline.UpAtDistance(0.0f);
    glm::vec3 previousRight = spline.OrientationAtDistance(0.0f) * kX;
    for (float s = 0.0f; s <= spline.Length(); s += step) {
        SCOPED_TRACE(testing::Message() << "distance " << s);
        glm::quat q = spline.OrientationAtDistance(s);
        glm::vec3 forward = q * kZ, up = q * kY, right = q * kX;
        ExpectNear(forward, spline.TangentAtDistance(s), 1e-4f);
        ExpectNear(up, spline.UpAtDistance(s), 1e-4f);
        EXPECT_NEAR(glm::dot(up, forward), 0.0f, 1e-4f);
        // Left-handed: right = up x forward.
        ExpectNear(right, glm::cross(up, forward), 1e-4f);
        largestTurn = std::max(largestTurn, AngleDegrees(previousUp, up));
        EXPECT_LT(AngleDegrees(previousRight, right), 10.0f);
        previousUp = up;
        previousRight = right;
    }
    return largestTurn;
}

TEST(Spline, StraightLineAnswersTheDistanceTravelled) {
    // Uneven spacing on purpose: a curve parameterised naively overshoots and runs back on a line.
    Spline spline = MakeSpline({{0, 0, 0}, {0, 0, 2}, {0, 0, 20}, {0, 0, 21}, {0, 0, 60}});
    EXPECT_NEAR(spline.Length(), 60.0f, 1e-3f);
    const float expectedPointDistances[] = {0, 2, 20, 21, 60};
    for (int i = 0; i < spline.ControlPointCount(); ++i)
        EXPECT_NEAR(spline.ControlPointDistance(i), expectedPointDistances[i], 1e-3f) << "point " << i;
    for (float d : {0.0f, 0.5f, 1.0f, 7.25f, 19.9f, 20.5f, 33.0f, 59.0f, 60.0f}) {
        SCOPED_TRACE(testing::Message() << "distance " << d);
        ExpectNear(spline.PositionAtDistance(d), {0, 0, d}, 1e-3f);
        ExpectNear(spline.TangentAtDistance(d), kZ, 1e-4f);
        glm::quat q = spline.OrientationAtDistance(d);
        ExpectNear(q * kY, kY, 1e-4f);
        ExpectNear(q * kX, kX, 1e-4f);
    }
    EXPECT_NEAR(spline.DistanceToRelative(15.0f), 0.25f, 1e-5f);
    ExpectNear(spline.PositionAtRelative(0.5f), {0, 0, 30}, 1e-3f);
}

TEST(Spline, CircleArcLengthMatchesTheAnalyticArc) {
    struct Case {
        float radius, span, step;
    } cases[] = {{100.0f, 90.0f, 10.0f}, {100.0f, 180.0f, 10.0f}, {250.0f, 60.0f, 7.5f}, {20.0f, 270.0f, 10.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " span " << c.span << " step " << c.step);
        Spline spline = MakeSpline(ArcPoints(c.radius, c.span, c.step));
        const float analytic = c.radius * glm::radians(c.span);
        EXPECT_NEAR(spline.Length(), analytic, analytic * 0.001f);
        // Every control point is on the curve, at its arc length.
        for (int i = 0; i < spline.ControlPointCount(); ++i) {
            float expected = c.radius * glm::radians(c.step * static_cast<float>(i));
            EXPECT_NEAR(spline.ControlPointDistance(i), expected, analytic * 0.001f + 1e-3f) << "point " << i;
            ExpectNear(spline.PositionAtDistance(spline.ControlPointDistance(i)), spline.ControlPoint(i).position,
                       1e-3f * c.radius);
        }
        // Positions in between follow the circle. The end spans leave and reach their end point
        // along the chord, up to half a step off the circle's tangent, so they bulge a little.
        const int n = spline.ControlPointCount();
        const float stepRadians = glm::radians(c.step);
        for (float f = 0.0f; f <= 1.0f; f += 0.0625f / 4.0f) {
            float s = f * spline.Length();
            bool endSpan = s < spline.ControlPointDistance(1) || s > spline.ControlPointDistance(n - 2);
            glm::vec3 p = spline.PositionAtDistance(s);
            float off = endSpan ? 0.1f * stepRadians * stepRadians : 1e-3f;
            ExpectNear(p, ArcPoint(c.radius, s * analytic / spline.Length()), off * c.radius);
            glm::vec3 centre(c.radius, 0.0f, 0.0f);
            glm::vec3 towardsCentre = glm::normalize(centre - p);
            // The tangent is perpendicular to the radius, and on this right turn the right-hand
            // side of the frame points into the circle.
            float skew = endSpan ? std::sin(stepRadians * 0.5f) + 1e-3f : 0.01f;
            EXPECT_NEAR(glm::dot(spline.TangentAtDistance(s), towardsCentre), 0.0f, skew);
            EXPECT_GT(glm::dot(spline.OrientationAtDistance(s) * kX, towardsCentre), std::sqrt(1.0f - skew * skew));
        }
    }
}

TEST(Spline, DistancesOutsideTheSplineAreClamped) {
    Spline spline = MakeSpline({{0, 0, 0}, {0, 0, 10}, {5, 0, 20}});
    const glm::vec3 start = spline.ControlPoint(0).position;
    const glm::vec3 end = spline.ControlPoint(2).position;
    ExpectNear(spline.PositionAtDistance(-30.0f), start, 1e-5f);
    ExpectNear(spline.PositionAtDistance(spline.Length() + 30.0f), end, 1e-4f);
    ExpectNear(spline.PositionAtRelative(-0.5f), start, 1e-5f);
    ExpectNear(spline.PositionAtRelative(1.5f), end, 1e-4f);
    EXPECT_FLOAT_EQ(spline.DistanceToRelative(1e6f), 1.0f);
    ExpectNear(spline.OrientationAtDistance(-1.0f) * kZ, spline.TangentAtDistance(0.0f), 1e-5f);

    LogCapture log;
    ExpectNear(spline.PositionAtDistance(std::numeric_limits<float>::quiet_NaN()), start, 1e-5f);
    EXPECT_TRUE(log.Contains("Spline::PositionAtDistance: distance is not a finite number", LogLevel::Error));
}

TEST(Spline, TooFewPointsAnswerSensiblyAndLogOnce) {
    LogCapture log;
    Spline empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    ExpectNear(empty.PositionAtDistance(5.0f), glm::vec3(0.0f), 0.0f);
    ExpectNear(empty.OrientationAtRelative(0.5f) * kZ, kZ, 0.0f);
    SplineNearestPoint nearest = empty.Nearest({3, 4, 5});
    EXPECT_EQ(nearest.distance, 0.0f);
    EXPECT_EQ(nearest.relative, 0.0f);
    EXPECT_EQ(empty.DistanceToRelative(3.0f), 0.0f);
    EXPECT_EQ(empty.ControlPoint(0).position, glm::vec3(0.0f)); // refused, default point
    EXPECT_TRUE(log.Contains("Spline::ControlPoint: index 0 out of range (0 control points)", LogLevel::Error));

    Spline single = MakeSpline({{1, 2, 3}});
    ExpectNear(single.PositionAtDistance(10.0f), {1, 2, 3}, 0.0f);
    ExpectNear(single.TangentAtDistance(0.0f), kZ, 0.0f);
    ExpectNear(single.Nearest({9, 9, 9}).position, {1, 2, 3}, 0.0f);
    EXPECT_EQ(single.ControlPointDistance(0), 0.0f);

    int warnings = 0;
    for (const LogLine &line : log.Lines())
        warnings += line.level == LogLevel::Warning && line.text.find("too few for a curve") != std::string::npos;
    EXPECT_EQ(warnings, 2); // once per spline, however many queries

    // A second point gives the spline a curve at once.
    single.AddControlPoint({{1, 2, 13}});
    EXPECT_NEAR(single.Length(), 10.0f, 1e-4f);
    ExpectNear(single.PositionAtDistance(4.0f), {1, 2, 7}, 1e-4f);
}

TEST(Spline, ChangingPointsRebuildsTheTableLazily) {
    Spline spline = MakeSpline({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(spline.Length(), 10.0f, 1e-4f);
    spline.AddControlPoint({{0, 0, 25}});
    EXPECT_NEAR(spline.Length(), 25.0f, 1e-3f);
    EXPECT_NEAR(spline.ControlPointDistance(2), 25.0f, 1e-3f);

    SplineControlPoint moved = spline.ControlPoint(2);
    moved.position = {0, 0, 40};
    spline.SetControlPoint(2, moved);
    EXPECT_NEAR(spline.Length(), 40.0f, 1e-3f);
    ExpectNear(spline.PositionAtDistance(40.0f), {0, 0, 40}, 1e-3f);

    spline.Refresh();
    EXPECT_NEAR(spline.Length(), 40.0f, 1e-3f);

    // Refused changes leave the spline as it was.
    LogCapture log;
    spline.SetControlPoint(7, moved);
    EXPECT_TRUE(log.Contains("Spline::SetControlPoint: index 7 out of range (3 control points)", LogLevel::Error));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    spline.AddControlPoint({{0, nan, 50}});
    EXPECT_TRUE(log.Contains("Spline::AddControlPoint: position (0, nan, 50) is not finite", LogLevel::Error));
    spline.SetControlPoint(1, {{nan, 0, 10}});
    EXPECT_TRUE(
        log.Contains("Spline::SetControlPoint: position (nan, 0, 10) of point 1 is not finite", LogLevel::Error));
    EXPECT_EQ(spline.ControlPointCount(), 3);
    EXPECT_NEAR(spline.Length(), 40.0f, 1e-3f);
}

TEST(Spline, RotationsAndAnchorsAreKeptButDoNotSteerTheFrame) {
    std::vector<glm::vec3> positions = {{0, 0, 0}, {0, 0, 30}, {10, 5, 60}, {30, 5, 80}, {60, 0, 90}};
    Spline plain = MakeSpline(positions);
    Spline marked = MakeSpline(positions);
    const glm::quat roll = glm::angleAxis(glm::radians(45.0f), kZ);
    for (int i : {1, 3}) {
        SplineControlPoint p = marked.ControlPoint(i);
        p.rotation = roll;
        p.orientationAnchor = true;
        marked.SetControlPoint(i, p);
    }
    EXPECT_TRUE(marked.ControlPoint(1).orientationAnchor);
    EXPECT_FALSE(marked.ControlPoint(2).orientationAnchor);
    EXPECT_FLOAT_EQ(glm::dot(marked.ControlPoint(3).rotation, roll), 1.0f);
    for (float f = 0.0f; f <= 1.0f; f += 0.125f) {
        SCOPED_TRACE(testing::Message() << "relative " << f);
        glm::quat a = plain.OrientationAtRelative(f), b = marked.OrientationAtRelative(f);
        ExpectNear(a * kY, b * kY, 1e-6f);
        ExpectNear(a * kZ, b * kZ, 1e-6f);
    }
}

TEST(Spline, FrameStaysLevelAndContinuousThroughAnSCurve) {
    // Left bend then right bend, flat: a rotation-minimising frame keeps world up all the way.
    Spline spline = MakeSpline(
        {{0, 0, 0}, {0, 0, 20}, {-10, 0, 40}, {-30, 0, 55}, {-40, 0, 75}, {-30, 0, 95}, {-10, 0, 110}, {0, 0, 130}});
    ExpectNear(spline.OrientationAtDistance(0.0f) * kX, kX, 1e-4f);
    float turn = CheckFrameAlong(spline, 0.25f);
    EXPECT_LT(turn, 1e-2f);
    for (float s = 0.0f; s <= spline.Length(); s += 1.0f)
        ExpectNear(spline.UpAtDistance(s), kY, 1e-4f);
}

TEST(Spline, FrameClimbsThroughVerticalWithoutFlipping) {
    // A road's ramp (legs at 10, 30 and 60 degrees) carried on past vertical into a half loop:
    // a frame rebuilt from world up at every point would flip where the tangent passes it.
    std::vector<glm::vec3> points = {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}};
    glm::vec3 leg(0.0f, 0.0f, 20.0f);
    for (float pitch : {-10.0f, -20.0f, -30.0f, -30.0f, -30.0f, -30.0f, -30.0f}) {
        leg = glm::angleAxis(glm::radians(pitch), kX) * leg;
        points.push_back(points.back() + leg);
    }
    ASSERT_GT(points.back().y, 0.0f);
    ASSERT_LT(points.back().z, points[6].z); // past vertical, heading back
    Spline spline = MakeSpline(points);

    float turn = CheckFrameAlong(spline, 0.25f);
    EXPECT_LT(turn, 3.0f);
    for (float s = 0.0f; s <= spline.Length(); s += 0.5f) {
        SCOPED_TRACE(testing::Message() << "distance " << s);
        // A climb in the YZ plane only pitches: the right-hand side stays +X.
        ExpectNear(spline.OrientationAtDistance(s) * kX, kX, 1e-3f);
    }
    // Where the road points straight up, its up looks back along -Z.
    float vertical = 0.0f;
    float best = 0.0f;
    for (float s = 0.0f; s <= spline.Length(); s += 0.25f) {
        float y = spline.TangentAtDistance(s).y;
        if (y > best) {
            best = y;
            vertical = s;
        }
    }
    ASSERT_GT(best, 0.999f);
    ExpectNear(spline.UpAtDistance(vertical), -kZ, 0.05f);
}

TEST(Spline, FrameHasNoSeamsOnAWanderingRoad) {
    // Headings that turn in yaw, pitch and roll at once, as the road builder's turns do.
    std::vector<glm::vec3> points = {{0, 0, 0}, {0, 0, 60}};
    glm::vec3 dir = kZ;
    const float turns[][3] = {{-3, 8, 2}, {2, -7, 1}, {-4, 7, -2}, {3, 6, 2}, {-2, -8, -1}, {4, -5, 2}, {-3, 7, 1}};
    for (const auto &t : turns) {
        glm::quat q = glm::angleAxis(glm::radians(t[1]), kY) * glm::angleAxis(glm::radians(t[0]), kX) *
                      glm::angleAxis(glm::radians(t[2]), kZ);
        dir = q * dir;
        points.push_back(points.back() + dir * 60.0f);
    }
    Spline spline = MakeSpline(points);
    EXPECT_LT(CheckFrameAlong(spline, 0.5f), 0.5f);
}

TEST(Spline, NearestPointRoundTripsWithPositionAtDistance) {
    Spline spline = MakeSpline(ArcPoints(100.0f, 180.0f, 10.0f));
    for (float f = 0.0f; f <= 1.0f; f += 0.05f) {
        float s = f * spline.Length();
        SCOPED_TRACE(testing::Message() << "distance " << s);
        glm::vec3 onCurve = spline.PositionAtDistance(s);
        // Off the curve by a lift along up: the nearest point is straight below.
        SplineNearestPoint above = spline.Nearest(onCurve + spline.UpAtDistance(s) * 3.0f);
        EXPECT_NEAR(above.distance, s, 0.01f);
        EXPECT_NEAR(above.relative, s / spline.Length(), 1e-4f);
        ExpectNear(above.position, onCurve, 0.01f);
        // Outside and inside the circle, along the radius.
        glm::vec3 outward = spline.OrientationAtDistance(s) * -kX;
        for (float offset : {-15.0f, 12.0f}) {
            SplineNearestPoint n = spline.Nearest(onCurve + outward * offset);
            EXPECT_NEAR(n.distance, s, 0.02f) << "offset " << offset;
        }
    }
}

TEST(Spline, NearestPointPicksTheCloserLegOfAHairpin) {
    // Out along x = 0, round a tight bend and back along x = 20. A point at x = 11 is nearer to
    // the way back, far along the spline from the leg it looks to sit beside.
    Spline spline = MakeSpline(
        {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {5, 0, 110}, {15, 0, 110}, {20, 0, 100}, {20, 0, 50}, {20, 0, 0}});
    SplineNearestPoint n = spline.Nearest({11, 0, 50});
    EXPECT_NEAR(n.position.x, 20.0f, 0.01f);
    EXPECT_NEAR(n.position.z, 50.0f, 0.05f);
    EXPECT_NEAR(n.distance, spline.Length() - 50.0f, 0.05f);

    SplineNearestPoint first = spline.Nearest({9, 0, 50});
    EXPECT_NEAR(first.position.x, 0.0f, 0.01f);
    EXPECT_NEAR(first.distance, 50.0f, 0.05f);
    // Beyond the ends: the ends themselves.
    EXPECT_NEAR(spline.Nearest({0, 0, -40}).distance, 0.0f, 1e-4f);
    EXPECT_NEAR(spline.Nearest({25, 3, -40}).relative, 1.0f, 1e-4f);
}

TEST(Spline, CoincidentPointsKeepTheCurveFinite) {
    Spline spline = MakeSpline({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_NEAR(spline.Length(), 20.0f, 1e-3f);
    for (float d : {0.0f, 9.99f, 10.0f, 10.01f, 15.0f, 20.0f}) {
        SCOPED_TRACE(testing::Message() << "distance " << d);
        glm::vec3 p = spline.PositionAtDistance(d);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(p.z, d, 1e-2f);
        ExpectNear(spline.TangentAtDistance(d), kZ, 1e-3f);
        ExpectNear(spline.UpAtDistance(d), kY, 1e-3f);
    }
}

TEST(Spline, LookRotationIsLeftHandedAndHandlesParallelUp) {
    glm::quat q = Spline::LookRotation({1, 0, 0}, kY); // a quarter turn right
    ExpectNear(q * kZ, kX, 1e-6f);
    ExpectNear(q * kX, -kZ, 1e-6f);
    // Straight up: the frame a pitch would give, up looking back.
    glm::quat upward = Spline::LookRotation(kY, kY);
    ExpectNear(upward * kZ, kY, 1e-6f);
    ExpectNear(upward * kY, -kZ, 1e-6f);
    ExpectNear(upward * kX, kX, 1e-6f);
    // A negative pitch turns forward upwards.
    glm::quat pitch = glm::angleAxis(glm::radians(-10.0f), kX);
    ExpectNear(pitch * kZ, {0.0f, std::sin(glm::radians(10.0f)), std::cos(glm::radians(10.0f))}, 1e-6f);
    glm::quat look = Spline::LookRotation(pitch * kZ, kY);
    EXPECT_NEAR(std::abs(glm::dot(look, pitch)), 1.0f, 1e-6f);
}

} // namespace
} // namespace hr
