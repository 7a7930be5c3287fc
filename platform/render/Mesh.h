#pragma once
// Triangle geometry as plain data: what a renderer uploads and what headless tests read.
//
// Rules every mesh keeps, so that a renderer can rely on them:
// - positions, normals and uvs have one entry per vertex; indices hold three entries per
//   triangle, each below the vertex count;
// - normals are unit length and point out of the surface;
// - a triangle (a, b, c) faces the side where cross(b - a, c - a) points. In this left-handed
//   world that is the side from which its corners run clockwise, the front face of the world's
//   convention. Every builder here winds all triangles to face along their normals.
// - uv (0, 0) is a face's lower left corner seen from the front; V runs up (or along a length).

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace hr {

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    int VertexCount() const { return static_cast<int>(positions.size()); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool Empty() const { return indices.empty(); }

    // A sphere centred on the origin: `segments` steps around Y, `rings` steps from the south to
    // the north pole (at least 3 and 2; smaller counts are raised to these and logged). U runs
    // once around from +Z towards +X, V from 0 at the south pole to 1 at the north pole.
    [[nodiscard]] static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // An axis-aligned box centred on the origin, four vertices per face so that edges are sharp.
    [[nodiscard]] static Mesh Box(glm::vec3 size = glm::vec3(1.0f));
    // A rectangle in the XY plane centred on the origin, facing -Z: a camera looking along +Z
    // sees its front, with U along +X and V along +Y.
    [[nodiscard]] static Mesh Quad(glm::vec2 size = glm::vec2(1.0f));
};

} // namespace hr
