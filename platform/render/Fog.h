#pragma once
// Fog: how distance fades the scene into a colour. Part of a scene's RenderSettings.

#include <cstdint>
#include <glm/vec4.hpp>

namespace hr {

enum class FogMode : uint8_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct Fog {
    bool enabled = false;
    glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode mode = FogMode::Linear;
    float density = 0.01f;      // Exponential modes, per world unit
    float startDistance = 0.0f; // Linear: world units from the camera where the fog begins
    float endDistance = 300.0f; // Linear: where only the fog colour is left

    // How much of a surface `distance` world units from the camera still shows through: 1 clear,
    // 0 all fog. Always 1 while the fog is off. A linear fog whose end is not beyond its start
    // hides everything from the start on.
    float Visibility(float distance) const;
};

} // namespace hr
