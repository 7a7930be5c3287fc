/*
 * Builds shapes as closures that map a pixel position to a signed distance. Parameters are
 * captured by value, so a shape outlives the arguments it was made from. Stroke shapes measure the
 * distance to a centre line and subtract half the thickness; Star, Heart and Gem only compute
 * corners and leave the rest to Polygon. The combinators wrap other closures, so evaluating a
 * compound shape calls its parts for every point.
 */
#include "tools/artmaker/Shape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace Shape {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Clamping t to the segment gives strokes their round ends: from (0,0) to (10,0), the point (13,4)
// is 5 away from the end. A zero-length segment is treated as a point, avoiding division by zero.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

} // namespace

Sdf Circle(glm::vec2 center, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

Sdf Ellipse(glm::vec2 center, glm::vec2 radii) {
    // The implicit function's value over its gradient: exact on the axes, close elsewhere for the
    // mild ellipses the art uses.
    return [=](glm::vec2 p) {
        const glm::vec2 q = (p - center) / radii;
        const float k = glm::length(q);
        const float g = glm::length(q / radii);
        // At the centre the formula below becomes 0 / 0, so the smaller radius stands in as the
        // depth.
        if (k < 1e-6f || g < 1e-9f)
            return -std::min(radii.x, radii.y);
        return (k - 1.0f) * k / g;
    };
}

Sdf RoundRect(glm::vec2 center, glm::vec2 half, float radius) {
    return [=](glm::vec2 p) {
        // A radius larger than the shorter half side is cut back, turning the shape into a
        // capsule: half (20, 5) with radius 8 uses 5.
        const float r = std::min({radius, half.x, half.y});
        const glm::vec2 q = glm::abs(p - center) - half + glm::vec2(r);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Sdf Ring(glm::vec2 center, float radius, float thickness) {
    // The band straddles the radius: radius 10 and thickness 4 cover 8 to 12.
    return [=](glm::vec2 p) { return std::fabs(glm::length(p - center) - radius) - thickness * 0.5f; };
}

Sdf Segment(glm::vec2 a, glm::vec2 b, float thickness) {
    return [=](glm::vec2 p) { return SegmentDistance(p, a, b) - thickness * 0.5f; };
}

Sdf Polyline(std::vector<glm::vec2> points, float thickness) {
    return [points = std::move(points), thickness](glm::vec2 p) {
        // With fewer than two points this huge distance remains, so nothing is drawn.
        float d = 1e9f;
        for (size_t i = 1; i < points.size(); ++i)
            d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
        return d - thickness * 0.5f;
    };
}

Sdf Polygon(std::vector<glm::vec2> points) {
    return [points = std::move(points)](glm::vec2 p) {
        float d = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, which supplies the closing edge.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 a = points[i], b = points[j];
            d = std::min(d, SegmentDistance(p, a, b));
            // Even-odd test: each edge crossed to the right of p flips `inside`. The first
            // condition also rules out horizontal edges, so the division never meets equal y
            // values, and a shared corner is not counted twice.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Sdf Star(glm::vec2 center, float outer, float inner, int points, float rotationDegrees) {
    std::vector<glm::vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, 36 degrees apart for five points. The -90 puts the first tip
        // upwards because y grows down.
        const float angle = (rotationDegrees - 90.0f) * kPi / 180.0f + float(i) * kPi / float(points);
        const float r = (i % 2 == 0) ? outer : inner;
        corners.push_back(center + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return Polygon(std::move(corners));
}

Sdf Heart(glm::vec2 center, float size) {
    std::vector<glm::vec2> corners;
    constexpr int kSteps = 96;
    const float scale = size / 34.0f; // the curve below is 34 units wide
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2.0f * kPi * float(i) / float(kSteps);
        const float s = std::sin(t);
        const float x = 16.0f * s * s * s;
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // y is negated for image space. The curve then runs from about -12 to 17, and the shift of
        // 2.5 centres it vertically.
        corners.push_back(center + scale * glm::vec2(x, -y - 2.5f));
    }
    return Polygon(std::move(corners));
}

Sdf Gem(glm::vec2 center, float size) {
    const float w = size * 0.5f;
    return Polygon({center + glm::vec2(-w * 0.55f, -w * 0.62f), center + glm::vec2(w * 0.55f, -w * 0.62f),
                    center + glm::vec2(w, -w * 0.18f), center + glm::vec2(0, w * 0.85f),
                    center + glm::vec2(-w, -w * 0.18f)});
}

// Expects fromDegrees no greater than toDegrees and not below -180, because angles are only ever
// raised to reach the range.
Sdf Arc(glm::vec2 center, float radius, float thickness, float fromDegrees, float toDegrees) {
    const float from = fromDegrees * kPi / 180.0f, to = toDegrees * kPi / 180.0f;
    const glm::vec2 a = center + radius * glm::vec2(std::cos(from), std::sin(from));
    const glm::vec2 b = center + radius * glm::vec2(std::cos(to), std::sin(to));
    return [=](glm::vec2 p) {
        float angle = std::atan2(p.y - center.y, p.x - center.x);
        // atan2 gives -180 to 180 degrees, so whole turns are added until the angle passes `from`.
        // In an arc from 300 to 400, a point at 20 becomes 380 and lies on it.
        while (angle < from)
            angle += 2 * kPi;
        if (angle <= to)
            return std::fabs(glm::length(p - center) - radius) - thickness * 0.5f;
        // Beyond the sweep the nearer end point counts, which rounds both ends.
        return std::min(glm::length(p - a), glm::length(p - b)) - thickness * 0.5f;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

// Negating `cut` swaps its inside and outside, so a point must be in `from` and out of `cut`. The
// result has the right sign, but near the cut it can be less than the true distance.
Sdf Subtract(Sdf from, Sdf cut) {
    return [from = std::move(from), cut = std::move(cut)](glm::vec2 p) { return std::max(from(p), -cut(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Offset(Sdf shape, float amount) {
    return [shape = std::move(shape), amount](glm::vec2 p) { return shape(p) - amount; };
}

// The sample point moves backwards so that the shape appears moved forwards.
Sdf Moved(Sdf shape, glm::vec2 delta) {
    return [shape = std::move(shape), delta](glm::vec2 p) { return shape(p - delta); };
}

} // namespace Shape
