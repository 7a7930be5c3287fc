/*
 * Adds an arc to a straight blend; at t = 0.5 it lifts y by exactly height.
 */
#include "run/road/MathParabola.h"

#include <algorithm>
#include <glm/common.hpp>

glm::vec3 MathParabola::Parabola(glm::vec3 start, glm::vec3 end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 p = glm::mix(start, end, c);
    p.y += 4.0f * height * t * (1.0f - t);
    return p;
}
