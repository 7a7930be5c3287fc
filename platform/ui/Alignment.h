#pragma once
// Where something sits in the room it has: a text in its rectangle, a grid's cells in its
// padding. Stored in templates: never renumber.

#include <cstdint>
#include <glm/vec2.hpp>

namespace hr {

enum class Alignment : uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The alignment as fractions of the free room: (0, 1) upper left, (0.5, 0.5) middle centre,
// (1, 0) lower right.
inline glm::vec2 AlignmentFraction(Alignment alignment) {
    const int index = static_cast<int>(alignment);
    return {0.5f * static_cast<float>(index % 3), 1.0f - 0.5f * static_cast<float>(index / 3)};
}

} // namespace hr
