#pragma once
// StreamVertex: one vertex of the geometry the desktop renderer makes every frame.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hr {

struct StreamVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f}; // particles keep their size in x
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

} // namespace hr
