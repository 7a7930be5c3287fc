/*
 * Ages and expires trail points each frame before recording a new one, and blends the width along
 * the trail.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace hr {

float TrailRenderer::WidthAt(float along) const {
    // std::clamp would let a NaN through, so a value that is not finite counts as 0.
    const float t = std::isfinite(along) ? std::clamp(along, 0.0f, 1.0f) : 0.0f;
    return startWidth + (endWidth - startWidth) * t;
}

void TrailRenderer::LateUpdate(float dt) {
    for (Point &p : points_)
        p.ageSeconds += dt;
    // A point lives `time` seconds; one that has reached it is gone.
    std::erase_if(points_, [this](const Point &p) { return p.ageSeconds >= time; });
    if (!emitting || time <= 0)
        return;
    const glm::vec3 here = node().Position();
    // Distance is taken from the last recorded point, not the last frame, so slow movement adds up
    // until it earns a point.
    if (!hasRecorded_ || glm::distance(lastRecorded_, here) >= minVertexDistance) {
        points_.push_back(Point{here, 0.0f});
        lastRecorded_ = here;
        hasRecorded_ = true;
    }
}

} // namespace hr
