#pragma once
// TrailRenderer: a ribbon left behind a moving node. After each frame's Update it records the
// node's world position as a new point once the node has moved minVertexDistance from the last
// point; every point lives `time` seconds of game time (a time scale of 0 holds the trail) and
// then drops off the tail. The back end draws the node's current position, then the points from
// the newest to the oldest, with width and colour taken along that length (0 at the node, 1 at
// the oldest point's end of life).
//
// Moving the node far in one frame (a revive, a reused pooled object) draws a long streak; call
// Clear() after such a jump.

#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace hr {

class TrailRenderer : public Renderer {
public:
    struct Point {
        glm::vec3 position; // world
        float ageSeconds;   // game time since it was recorded
    };

    RendererKind Kind() const override { return RendererKind::Trail; }

    float time = 5.0f; // seconds a point lives
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float minVertexDistance = 0.1f; // world units
    Gradient colorGradient;
    bool emitting = true; // false: records no new points; the old ones still expire

    // Oldest first.
    const std::vector<Point> &Points() const { return points_; }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // Drops every point; the next frame starts a fresh trail from where the node is.
    void Clear() {
        points_.clear();
        hasRecorded_ = false;
    }

    // Width and colour at `along` 0..1 of the trail's life (0 new, 1 about to expire).
    float WidthAt(float along) const;
    glm::vec4 ColorAt(float along) const { return colorGradient.Evaluate(along); }

    void LateUpdate(float dt) override;
    void OnDisable() override { Clear(); }

private:
    std::vector<Point> points_;
    // Where the last point was recorded, kept after it expires: a node standing still leaves
    // no new points.
    glm::vec3 lastRecorded_{0.0f};
    bool hasRecorded_ = false;
};

} // namespace hr
