#include "platform/spline/Spline.h"

#include "platform/engine/Check.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <limits>

namespace hr {

namespace {

// Equal steps of the curve parameter per segment in the arc-length table. Road segments are up
// to 250 units long, so a step is under 8 units; distance is linear in u across a step to well
// under a thousandth of a unit on the road's bends.
constexpr int kSamplesPerSegment = 32;

// Below this squared length a vector has no usable direction.
constexpr float kTinySquared = 1e-12f;

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};

// 5-point Gauss-Legendre rule on [-1, 1]: exact for polynomials of degree 9, and the speed of a
// cubic is smooth enough between samples that its length comes out to float precision.
constexpr double kGaussNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                   0.9061798459386640};
constexpr double kGaussWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                     0.2369268850561891};

float LengthSquared(glm::vec3 v) { return glm::dot(v, v); }

// `up` made orthogonal to the unit `forward`. When they are parallel: the up a pure pitch from +Z
// gives (forward along +-Y), and world up for the remaining case (forward along +-X).
glm::vec3 OrthogonalUp(glm::vec3 forward, glm::vec3 up) {
    glm::vec3 u = up - forward * glm::dot(forward, up);
    if (LengthSquared(u) > kTinySquared)
        return glm::normalize(u);
    u = glm::cross(forward, kWorldRight);
    if (LengthSquared(u) > kTinySquared)
        return glm::normalize(u);
    return kWorldUp;
}

// Carries `up` from one frame to the next by the double reflection of Wang et al. (2008): the
// first reflection maps the chord onto itself reversed, the second aligns the reflected tangent
// with the next tangent. The result turns as little as possible about the curve.
glm::vec3 CarryUp(glm::vec3 fromPosition, glm::vec3 fromTangent, glm::vec3 up, glm::vec3 toPosition,
                  glm::vec3 toTangent) {
    glm::vec3 v1 = toPosition - fromPosition;
    float c1 = glm::dot(v1, v1);
    glm::vec3 upL = up;
    glm::vec3 tangentL = fromTangent;
    if (c1 > kTinySquared) {
        upL = up - (2.0f / c1) * glm::dot(v1, up) * v1;
        tangentL = fromTangent - (2.0f / c1) * glm::dot(v1, fromTangent) * v1;
    }
    glm::vec3 v2 = toTangent - tangentL;
    float c2 = glm::dot(v2, v2);
    glm::vec3 next = upL;
    if (c2 > kTinySquared)
        next = upL - (2.0f / c2) * glm::dot(v2, upL) * v2;
    return OrthogonalUp(toTangent, next);
}

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const SplineControlPoint &DefaultPoint() {
    static const SplineControlPoint kDefault{}; // immutable
    return kDefault;
}

} // namespace

const SplineControlPoint &Spline::ControlPoint(int index) const {
    HR_CHECK(index >= 0 && index < ControlPointCount(), DefaultPoint(),
             "Spline::ControlPoint: index {} out of range ({} control points)", index, ControlPointCount());
    return points_[static_cast<size_t>(index)];
}

float Spline::ControlPointDistance(int index) const {
    HR_CHECK(index >= 0 && index < ControlPointCount(), 0.0f,
             "Spline::ControlPointDistance: index {} out of range ({} control points)", index, ControlPointCount());
    EnsureTable();
    return pointDistances_[static_cast<size_t>(index)];
}

void Spline::AddControlPoint(const SplineControlPoint &point) {
    HR_CHECK_VOID(IsFinite(point.position), "Spline::AddControlPoint: position ({}, {}, {}) is not finite",
                  point.position.x, point.position.y, point.position.z);
    points_.push_back(point);
    Invalidate();
}

void Spline::SetControlPoint(int index, const SplineControlPoint &point) {
    HR_CHECK_VOID(index >= 0 && index < ControlPointCount(),
                  "Spline::SetControlPoint: index {} out of range ({} control points)", index, ControlPointCount());
    HR_CHECK_VOID(IsFinite(point.position), "Spline::SetControlPoint: position ({}, {}, {}) of point {} is not finite",
                  point.position.x, point.position.y, point.position.z, index);
    SplineControlPoint &stored = points_[static_cast<size_t>(index)];
    bool moved = stored.position != point.position;
    stored = point;
    if (moved)
        Invalidate();
}

void Spline::Refresh() { EnsureTable(); }

void Spline::Invalidate() {
    tableValid_ = false;
    degenerateLogged_ = false;
}

void Spline::EnsureTable() const {
    if (tableValid_)
        return;
    BuildSegments();
    BuildTable();
    tableValid_ = true;
}

void Spline::BuildSegments() const {
    segments_.clear();
    const size_t n = points_.size();
    if (n < 2)
        return;
    auto point = [&](std::ptrdiff_t i) -> glm::vec3 {
        // Mirrored phantom points beyond both ends.
        if (i < 0)
            return 2.0f * points_[0].position - points_[1].position;
        if (i >= static_cast<std::ptrdiff_t>(n))
            return 2.0f * points_[n - 1].position - points_[n - 2].position;
        return points_[static_cast<size_t>(i)].position;
    };
    // Centripetal knot spacing: the square root of the chord. Coincident points get a tiny
    // spacing, which makes their segment a point and leaves the neighbours' tangents finite.
    auto knot = [](glm::vec3 a, glm::vec3 b) { return std::sqrt(std::max(glm::length(b - a), 1e-6f)); };
    segments_.reserve(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const auto s = static_cast<std::ptrdiff_t>(i);
        glm::vec3 p0 = point(s - 1), p1 = point(s), p2 = point(s + 1), p3 = point(s + 2);
        float d0 = knot(p0, p1), d1 = knot(p1, p2), d2 = knot(p2, p3);
        // Tangents of the non-uniform Catmull-Rom curve at p1 and p2, scaled to u in 0..1.
        glm::vec3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
        glm::vec3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
        Segment seg;
        seg.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
        seg.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
        seg.c = m1;
        seg.d = p1;
        segments_.push_back(seg);
    }
}

void Spline::BuildTable() const {
    sampleDistances_.clear();
    samplePositions_.clear();
    sampleTangents_.clear();
    sampleUps_.clear();
    pointDistances_.assign(points_.size(), 0.0f);
    if (segments_.empty()) {
        // Zero or one point: a single sample keeps Locate and Nearest well defined.
        glm::vec3 p = points_.empty() ? glm::vec3(0.0f) : points_[0].position;
        sampleDistances_.push_back(0.0f);
        samplePositions_.push_back(p);
        sampleTangents_.push_back(kWorldForward);
        sampleUps_.push_back(kWorldUp);
        return;
    }

    const int segmentCount = static_cast<int>(segments_.size());
    const int sampleCount = segmentCount * kSamplesPerSegment + 1;
    sampleDistances_.reserve(static_cast<size_t>(sampleCount));
    samplePositions_.reserve(static_cast<size_t>(sampleCount));
    sampleTangents_.reserve(static_cast<size_t>(sampleCount));

    const double h = 1.0 / kSamplesPerSegment;
    double total = 0.0;
    for (int k = 0; k < sampleCount; ++k) {
        int seg = std::min(k / kSamplesPerSegment, segmentCount - 1);
        float u = static_cast<float>(k - seg * kSamplesPerSegment) / kSamplesPerSegment;
        if (k > 0) {
            // Length of the step that ends at this sample.
            int stepSeg = (k - 1) / kSamplesPerSegment;
            double u0 = static_cast<double>((k - 1) - stepSeg * kSamplesPerSegment) * h;
            total += ArcLength(stepSeg, u0, u0 + h);
        }
        sampleDistances_.push_back(static_cast<float>(total));
        samplePositions_.push_back(Evaluate(seg, u));
        glm::vec3 d = Derivative(seg, u);
        sampleTangents_.push_back(LengthSquared(d) > kTinySquared ? glm::normalize(d) : glm::vec3(0.0f));
        if (k % kSamplesPerSegment == 0 && k / kSamplesPerSegment < static_cast<int>(points_.size()))
            pointDistances_[static_cast<size_t>(k / kSamplesPerSegment)] = static_cast<float>(total);
    }
    pointDistances_.back() = sampleDistances_.back();

    // Samples inside coincident points have no direction: they take the nearest one before them
    // (or, at the start, the first one after).
    auto firstValid = std::find_if(sampleTangents_.begin(), sampleTangents_.end(),
                                   [](glm::vec3 t) { return LengthSquared(t) > 0.0f; });
    glm::vec3 carry = firstValid == sampleTangents_.end() ? kWorldForward : *firstValid;
    for (glm::vec3 &t : sampleTangents_) {
        if (LengthSquared(t) > 0.0f)
            carry = t;
        else
            t = carry;
    }

    sampleUps_.reserve(static_cast<size_t>(sampleCount));
    sampleUps_.push_back(OrthogonalUp(sampleTangents_[0], kWorldUp));
    for (int k = 1; k < sampleCount; ++k) {
        const auto i = static_cast<size_t>(k);
        sampleUps_.push_back(CarryUp(samplePositions_[i - 1], sampleTangents_[i - 1], sampleUps_[i - 1],
                                     samplePositions_[i], sampleTangents_[i]));
    }
}

bool Spline::HasCurve(const char *query) const {
    EnsureTable();
    if (!segments_.empty())
        return true;
    if (!degenerateLogged_) {
        degenerateLogged_ = true;
        Log::Warning("Spline::{}: the spline has {} control point(s), too few for a curve; answering {}", query,
                     ControlPointCount(), points_.empty() ? "the origin" : "its one point");
    }
    return false;
}

float Spline::CheckedDistance(float distance, const char *query) const {
    HR_CHECK(std::isfinite(distance), 0.0f, "Spline::{}: distance is not a finite number ({}); using 0", query,
             distance);
    return std::clamp(distance, 0.0f, sampleDistances_.back());
}

Spline::TablePlace Spline::Locate(float distance) const {
    // `distance` is already clamped to 0..Length().
    const int last = static_cast<int>(sampleDistances_.size()) - 1;
    if (last <= 0)
        return {};
    auto it = std::upper_bound(sampleDistances_.begin(), sampleDistances_.end(), distance);
    int k = std::clamp(static_cast<int>(it - sampleDistances_.begin()) - 1, 0, last - 1);
    const auto i = static_cast<size_t>(k);
    float span = sampleDistances_[i + 1] - sampleDistances_[i];
    float f = span > 0.0f ? std::clamp((distance - sampleDistances_[i]) / span, 0.0f, 1.0f) : 0.0f;

    TablePlace place{k, f, 0, 0.0f};
    const int segmentCount = static_cast<int>(segments_.size());
    place.segment = std::min(k / kSamplesPerSegment, segmentCount - 1);
    const float h = 1.0f / kSamplesPerSegment;
    const float u0 = static_cast<float>(k - place.segment * kSamplesPerSegment) * h;
    // Distance is nearly linear in u across one step; Newton steps on the exact arc length take
    // out the rest, which matters where control points are unevenly spaced and the curve's
    // speed changes within a step.
    float u = u0 + f * h;
    for (int iteration = 0; iteration < 3 && span > 0.0f; ++iteration) {
        double error = static_cast<double>(sampleDistances_[i]) + ArcLength(place.segment, u0, u) - distance;
        if (std::abs(error) < 1e-6 * std::max(1.0, static_cast<double>(distance)))
            break;
        float speed = glm::length(Derivative(place.segment, u));
        if (speed <= 1e-6f)
            break;
        u = std::clamp(u - static_cast<float>(error) / speed, u0, u0 + h);
    }
    place.u = u;
    return place;
}

double Spline::ArcLength(int segment, double u0, double u1) const {
    const double half = 0.5 * (u1 - u0);
    double sum = 0.0;
    for (int g = 0; g < 5; ++g) {
        double u = u0 + half * (1.0 + kGaussNodes[g]);
        sum += kGaussWeights[g] * glm::length(Derivative(segment, static_cast<float>(u)));
    }
    return half * sum;
}

float Spline::DistanceAt(int segment, float u) const {
    float scaled = u * kSamplesPerSegment;
    int step = std::clamp(static_cast<int>(scaled), 0, kSamplesPerSegment - 1);
    const auto i = static_cast<size_t>(segment * kSamplesPerSegment + step);
    double u0 = static_cast<double>(step) / kSamplesPerSegment;
    return static_cast<float>(sampleDistances_[i] + ArcLength(segment, u0, u));
}

glm::vec3 Spline::Evaluate(int segment, float u) const {
    const Segment &s = segments_[static_cast<size_t>(segment)];
    return ((s.a * u + s.b) * u + s.c) * u + s.d;
}

glm::vec3 Spline::Derivative(int segment, float u) const {
    const Segment &s = segments_[static_cast<size_t>(segment)];
    return (3.0f * s.a * u + 2.0f * s.b) * u + s.c;
}

glm::vec3 Spline::TangentAt(TablePlace place) const {
    glm::vec3 d = Derivative(place.segment, place.u);
    if (LengthSquared(d) > kTinySquared)
        return glm::normalize(d);
    const auto i = static_cast<size_t>(place.index);
    glm::vec3 t = glm::mix(sampleTangents_[i], sampleTangents_[i + 1], place.fraction);
    return LengthSquared(t) > kTinySquared ? glm::normalize(t) : sampleTangents_[i];
}

glm::vec3 Spline::UpAt(TablePlace place, glm::vec3 tangent) const {
    const auto i = static_cast<size_t>(place.index);
    // Neighbouring samples' ups differ by a small turn, so a blend re-made orthogonal to the
    // exact tangent stays on the frame.
    glm::vec3 up = glm::mix(sampleUps_[i], sampleUps_[i + 1], place.fraction);
    if (LengthSquared(up - tangent * glm::dot(up, tangent)) <= kTinySquared)
        up = sampleUps_[i];
    return OrthogonalUp(tangent, up);
}

float Spline::Length() const {
    EnsureTable();
    return sampleDistances_.back();
}

float Spline::DistanceToRelative(float distance) const {
    float length = Length();
    if (length <= 0.0f)
        return 0.0f;
    return CheckedDistance(distance, "DistanceToRelative") / length;
}

float Spline::RelativeToDistance(float relative) const {
    HR_CHECK(std::isfinite(relative), 0.0f, "Spline::RelativeToDistance: relative position is not a finite number ({})",
             relative);
    return std::clamp(relative, 0.0f, 1.0f) * Length();
}

glm::vec3 Spline::PositionAtDistance(float distance) const {
    if (!HasCurve("PositionAtDistance"))
        return samplePositions_[0];
    TablePlace place = Locate(CheckedDistance(distance, "PositionAtDistance"));
    return Evaluate(place.segment, place.u);
}

glm::vec3 Spline::TangentAtDistance(float distance) const {
    if (!HasCurve("TangentAtDistance"))
        return kWorldForward;
    return TangentAt(Locate(CheckedDistance(distance, "TangentAtDistance")));
}

glm::vec3 Spline::UpAtDistance(float distance) const {
    if (!HasCurve("UpAtDistance"))
        return kWorldUp;
    TablePlace place = Locate(CheckedDistance(distance, "UpAtDistance"));
    return UpAt(place, TangentAt(place));
}

glm::quat Spline::OrientationAtDistance(float distance) const {
    if (!HasCurve("OrientationAtDistance"))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    TablePlace place = Locate(CheckedDistance(distance, "OrientationAtDistance"));
    glm::vec3 tangent = TangentAt(place);
    return LookRotation(tangent, UpAt(place, tangent));
}

SplineNearestPoint Spline::Nearest(glm::vec3 worldPosition) const {
    if (!HasCurve("Nearest"))
        return {0.0f, 0.0f, samplePositions_[0]};
    HR_CHECK(IsFinite(worldPosition), (SplineNearestPoint{0.0f, 0.0f, samplePositions_[0]}),
             "Spline::Nearest: position is not finite ({}, {}, {}); answering the start", worldPosition.x,
             worldPosition.y, worldPosition.z);

    // Coarse pass over the table's chords: the global nearest step, so that a far part of the
    // road that passes close by cannot capture the answer.
    TablePlace best;
    float bestSquared = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < samplePositions_.size(); ++i) {
        glm::vec3 a = samplePositions_[i];
        glm::vec3 chord = samplePositions_[i + 1] - a;
        float len2 = glm::dot(chord, chord);
        float f = len2 > kTinySquared ? std::clamp(glm::dot(worldPosition - a, chord) / len2, 0.0f, 1.0f) : 0.0f;
        float d2 = LengthSquared(a + chord * f - worldPosition);
        if (d2 < bestSquared) {
            bestSquared = d2;
            best = {static_cast<int>(i), f};
        }
    }

    // Refine on the cubic: Newton steps on d/du |C(u) - p|^2 / 2 = C'(u) . (C(u) - p), each kept
    // only when it brings the point closer.
    const int segmentCount = static_cast<int>(segments_.size());
    int segment = std::min(best.index / kSamplesPerSegment, segmentCount - 1);
    float u = (static_cast<float>(best.index - segment * kSamplesPerSegment) + best.fraction) / kSamplesPerSegment;
    glm::vec3 point = Evaluate(segment, u);
    float pointSquared = LengthSquared(point - worldPosition);
    for (int iteration = 0; iteration < 6; ++iteration) {
        const Segment &s = segments_[static_cast<size_t>(segment)];
        glm::vec3 offset = point - worldPosition;
        glm::vec3 d1 = Derivative(segment, u);
        glm::vec3 d2 = 6.0f * s.a * u + 2.0f * s.b;
        float g = glm::dot(d1, offset);
        float gPrime = glm::dot(d2, offset) + glm::dot(d1, d1);
        if (gPrime <= kTinySquared)
            break;
        float next = std::clamp(u - g / gPrime, 0.0f, 1.0f);
        glm::vec3 nextPoint = Evaluate(segment, next);
        float nextSquared = LengthSquared(nextPoint - worldPosition);
        if (nextSquared >= pointSquared)
            break;
        u = next;
        point = nextPoint;
        pointSquared = nextSquared;
    }

    float distance = DistanceAt(segment, u);
    float length = sampleDistances_.back();
    return {distance, length > 0.0f ? distance / length : 0.0f, point};
}

glm::quat Spline::LookRotation(glm::vec3 forward, glm::vec3 up) {
    glm::vec3 f = LengthSquared(forward) > kTinySquared ? glm::normalize(forward) : kWorldForward;
    glm::vec3 u = OrthogonalUp(f, up);
    // Left-handed: right = up x forward, so that (right, up, forward) maps (+X, +Y, +Z).
    glm::vec3 r = glm::cross(u, f);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

} // namespace hr
