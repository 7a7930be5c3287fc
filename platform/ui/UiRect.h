#pragma once
// UiRect: an axis-aligned rectangle of the interface, given by its lower-left and upper-right
// corners. Units depend on where it comes from (canvas units, a node's local units, screen
// pixels); every function that returns one says which.

#include <glm/vec2.hpp>

namespace hr {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static UiRect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    // Edges included, so a point on the border of two touching rectangles hits both.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const UiRect &other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    friend bool operator==(const UiRect &, const UiRect &) = default;
};

} // namespace hr
