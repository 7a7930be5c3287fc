#pragma once
// The arc of a jump between two road segments.

#include <glm/vec3.hpp>

class MathParabola {
public:
    // x and z run linearly from start to end (t clamped to 0..1); y adds the arc
    // 4 x height x t x (1 - t), with t not clamped, to the linear blend of the two heights.
    [[nodiscard]] static glm::vec3 Parabola(glm::vec3 start, glm::vec3 end, float height, float t);
};
