#pragma once
// QuadBuilder: flat rectangles for the stream: plain, nine-sliced (corners keep their size, edges
// and centre stretch) and glyph boxes, in any 2-D unit (world units of a sprite's plane, canvas
// units of an interface). Rectangles are (x0, y0, x1, y1) with y up; uv rectangles (u0, v0, u1,
// v1) likewise. Quads lie in z = 0 and face -Z.

#include "platform/desktop/StreamVertex.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace hr {

class QuadBuilder {
public:
    void Clear();
    bool Empty() const { return indices.empty(); }

    void AddQuad(glm::vec4 rect, glm::vec4 uv, glm::vec4 color);
    // `border` and `uvBorder`: left, bottom, right, top, in the rectangle's units and in texture
    // coordinates. Borders wider than the rectangle shrink in proportion, as a sliced image does.
    void AddSliced(glm::vec4 rect, glm::vec4 border, glm::vec4 uv, glm::vec4 uvBorder, glm::vec4 color);
    // A quad with its four corners given (lower left, lower right, upper right, upper left).
    void AddCorners(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color);
    // Part of `rect` swept from its centre: `fromDegrees` (0 right, 90 up) by `sweepDegrees`
    // (positive anticlockwise), as a fan of triangles; texture coordinates follow the rectangle.
    void AddRadial(glm::vec4 rect, glm::vec4 uv, float fromDegrees, float sweepDegrees, glm::vec4 color);

    std::vector<StreamVertex> vertices;
    std::vector<uint32_t> indices;
};

} // namespace hr
