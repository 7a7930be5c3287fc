/*
 * Computes how much of a surface shows through fog at a given distance, by a linear ramp or an
 * exponential falloff.
 */
#include "platform/render/Fog.h"

#include <algorithm>
#include <cmath>

namespace hr {

float Fog::Visibility(float distance) const {
    if (!enabled)
        return 1.0f;
    const float d = std::max(distance, 0.0f);
    switch (mode) {
    case FogMode::Linear:
        // Keeps the division below from meeting a zero or negative range.
        if (endDistance <= startDistance)
            return d < startDistance ? 1.0f : 0.0f;
        return std::clamp((endDistance - d) / (endDistance - startDistance), 0.0f, 1.0f);
    case FogMode::Exponential:
        return std::clamp(std::exp(-density * d), 0.0f, 1.0f);
    case FogMode::ExponentialSquared:
        // With density 0.01 at 50 units this leaves 0.78, against 0.61 for plain Exponential.
        return std::clamp(std::exp(-(density * d) * (density * d)), 0.0f, 1.0f);
    }
    return 1.0f;
}

} // namespace hr
