#pragma once
// A smooth curve through control points, measured by arc length.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every control point, never
// forms a cusp or a loop inside a segment, and with evenly spaced points (as a road has) it is
// the ordinary uniform Catmull-Rom curve. The end segments use mirrored phantom points, so the
// curve leaves its first point towards the second and arrives at its last point from the one
// before.
//
// Distances are arc lengths in world units measured from the first control point; a relative
// position is a distance divided by Length() (0 at the first point, 1 at the last). Queries
// outside 0..Length() (or 0..1) are clamped to the ends: a pose asked for before the start is
// the start pose. A spline with no control point answers the origin, with one point that point,
// both with the identity orientation and a length of 0 (logged once until the points change).
//
// Orientation: forward is the curve's tangent; up starts as world up at the first point and is
// carried along the curve by a rotation-minimising frame, so the road never rolls about its own
// axis more than its bends force it to and never flips on a climb. The control points'
// rotations and orientation-anchor flags are kept as set and do not steer the frame.
//
// The world is left-handed, Y up, Z forward: an orientation maps +Z to the tangent, +Y to up and
// +X to the right-hand side of the curve. The control points are in the spline's own space,
// which is the world: splines sit at the origin without rotation or scale.
//
// Changing or adding control points marks the arc-length table stale; the next query (or
// Refresh) rebuilds it. Queries are const and not thread-safe (they may rebuild the table).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace hr {

// A brace list that names only the position keeps the identity rotation: `{position}`. Beware
// `{position, {}}`: a value-initialised glm::quat is all zeros, not the identity.
struct SplineControlPoint {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool orientationAnchor = false;
};

// The curve point nearest to a world position.
struct SplineNearestPoint {
    float distance = 0.0f; // along the spline, world units
    float relative = 0.0f; // distance / Length(), 0..1
    glm::vec3 position{0.0f};
};

class Spline {
public:
    int ControlPointCount() const { return static_cast<int>(points_.size()); }
    // An index out of range is logged and answers a default point at the origin.
    const SplineControlPoint &ControlPoint(int index) const;
    // Arc length from the first control point to point `index` (0 for the first).
    float ControlPointDistance(int index) const;

    // A point whose position is not finite is refused (logged), here and in SetControlPoint.
    void AddControlPoint(const SplineControlPoint &point);
    // Replaces point `index`. Only a change of position makes the table stale.
    void SetControlPoint(int index, const SplineControlPoint &point);

    // Rebuilds the arc-length table now, so that a later query does not pay for it.
    void Refresh();

    // Total arc length in world units.
    float Length() const;
    float DistanceToRelative(float distance) const;
    float RelativeToDistance(float relative) const;

    glm::vec3 PositionAtDistance(float distance) const;
    // Unit tangent (direction of travel).
    glm::vec3 TangentAtDistance(float distance) const;
    // Unit up vector of the rotation-minimising frame, orthogonal to the tangent.
    glm::vec3 UpAtDistance(float distance) const;
    glm::quat OrientationAtDistance(float distance) const;

    glm::vec3 PositionAtRelative(float relative) const { return PositionAtDistance(RelativeToDistance(relative)); }
    glm::vec3 TangentAtRelative(float relative) const { return TangentAtDistance(RelativeToDistance(relative)); }
    glm::quat OrientationAtRelative(float relative) const {
        return OrientationAtDistance(RelativeToDistance(relative));
    }

    // The curve point nearest to `worldPosition` over the whole spline (the global nearest, not
    // the first local one, so a road that bends back near itself still answers the right part).
    SplineNearestPoint Nearest(glm::vec3 worldPosition) const;

    // The rotation whose +Z is `forward` and whose +Y is as close to `up` as `forward` allows.
    // Both need not be unit; when they are parallel, up falls back to the frame a pitch from
    // +Z would give (+Z or -Z).
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up);

private:
    // One cubic per span between consecutive control points: C(u) = ((a u + b) u + c) u + d.
    struct Segment {
        glm::vec3 a, b, c, d;
    };
    // Where a distance lies: table interval `index`, the fraction of its length, and the curve
    // parameter `u` of `segment` there.
    struct TablePlace {
        int index = 0;
        float fraction = 0.0f;
        int segment = 0;
        float u = 0.0f;
    };

    void Invalidate();
    void EnsureTable() const;
    void BuildSegments() const;
    void BuildTable() const;
    // False (logged once) when the spline has too few points to have a curve.
    bool HasCurve(const char *query) const;
    float CheckedDistance(float distance, const char *query) const;
    TablePlace Locate(float distance) const;
    // Arc length of `segment` between parameters u0 and u1 (Gauss-Legendre quadrature).
    double ArcLength(int segment, double u0, double u1) const;
    // Distance along the spline of parameter `u` of `segment`.
    float DistanceAt(int segment, float u) const;
    glm::vec3 Evaluate(int segment, float u) const;
    glm::vec3 Derivative(int segment, float u) const;
    glm::vec3 TangentAt(TablePlace place) const;
    glm::vec3 UpAt(TablePlace place, glm::vec3 tangent) const;

    std::vector<SplineControlPoint> points_;

    // The arc-length table: kSamplesPerSegment equal steps of u in every segment; sample k sits
    // at u = (k % kSamplesPerSegment) / kSamplesPerSegment of segment k / kSamplesPerSegment
    // (the last sample at u = 1 of the last segment).
    mutable bool tableValid_ = false;
    mutable bool degenerateLogged_ = false;
    mutable std::vector<Segment> segments_;
    mutable std::vector<float> sampleDistances_;
    mutable std::vector<glm::vec3> samplePositions_;
    mutable std::vector<glm::vec3> sampleTangents_;
    mutable std::vector<glm::vec3> sampleUps_;
    mutable std::vector<float> pointDistances_;
};

} // namespace hr
