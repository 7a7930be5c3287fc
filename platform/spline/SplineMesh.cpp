/*
 * Sweeps a rectangular cross-section along a stretch of a spline to make a four-sided tube, open
 * at both ends. Build first validates its settings and fixes the number of steps, then writes one
 * ring of eight vertices per sample distance, then joins neighbouring rings with triangles. The
 * index arithmetic relies on the exact order in which the ring loop pushes vertices. The caller's
 * V coordinate passes in and out, so consecutive stretches can share one continuous texture.
 */
#include "platform/spline/SplineMesh.h"

#include "platform/engine/Check.h"
#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace hr {

namespace {

// A stretch this finely cut is a wrong setting, not a road: refuse it before it takes the memory.
constexpr double kMaxSteps = 1 << 20;

// One face of the cross-section. Neighbouring faces repeat their shared corner, so each keeps its
// own flat normal and a full 0..1 of U across.
struct Side {
    glm::vec2 start, end; // corners in the frame's (right, up), clockwise seen from behind
    glm::vec2 normal;
};

} // namespace

// A failed check gives an empty mesh and leaves carriedV as it was, since it is written only at
// the end.
Mesh SplineMesh::Build(const Spline &spline, float fromDistance, float toDistance, float &carriedV) const {
    HR_CHECK(std::isfinite(width) && width > 0.0f && std::isfinite(thickness) && thickness > 0.0f, Mesh{},
             "SplineMesh::Build: the cross-section must have a positive size (width {}, thickness {})", width,
             thickness);
    HR_CHECK(std::isfinite(sectionsPerUnit) && sectionsPerUnit > 0.0f && std::isfinite(vPerUnit), Mesh{},
             "SplineMesh::Build: bad spacing or texture scale ({} sections per unit, {} V per unit)", sectionsPerUnit,
             vPerUnit);
    HR_CHECK(std::isfinite(fromDistance) && std::isfinite(toDistance) && std::isfinite(carriedV), Mesh{},
             "SplineMesh::Build: stretch {}..{} or carried V {} is not finite", fromDistance, toDistance, carriedV);

    const float length = spline.Length();
    const float from = std::clamp(fromDistance, 0.0f, length);
    const float to = std::clamp(toDistance, 0.0f, length);
    HR_CHECK(to > from, Mesh{},
             "SplineMesh::Build: the stretch {}..{} is empty on a spline of length {} ({} control points)",
             fromDistance, toDistance, length, spline.ControlPointCount());
    // Rounding up keeps sections no further apart than asked: 10.2 units at 2 per unit gives 20.4,
    // so 21 steps of about 0.486. The limit is tested on the double, before the cast to int could
    // overflow.
    const double wanted = std::ceil(static_cast<double>(to - from) * sectionsPerUnit);
    HR_CHECK(wanted <= kMaxSteps, Mesh{},
             "SplineMesh::Build: {} sections per unit over {} units makes {} steps, more than {}", sectionsPerUnit,
             to - from, wanted, kMaxSteps);
    const int steps = std::max(1, static_cast<int>(wanted));

    const float hw = 0.5f * width;
    const float hh = 0.5f * thickness;
    const Side sides[4] = {
        {{-hw, hh}, {hw, hh}, {0.0f, 1.0f}},    // top
        {{hw, hh}, {hw, -hh}, {1.0f, 0.0f}},    // right
        {{hw, -hh}, {-hw, -hh}, {0.0f, -1.0f}}, // bottom
        {{-hw, -hh}, {-hw, hh}, {-1.0f, 0.0f}}, // left
    };
    constexpr uint32_t kRingSize = 8;

    Mesh mesh;
    // One more ring than steps, as both ends need one: 21 steps make 22 rings, 176 vertices and
    // 504 indices.
    const auto rings = static_cast<size_t>(steps) + 1;
    mesh.positions.reserve(rings * kRingSize);
    mesh.normals.reserve(rings * kRingSize);
    mesh.uvs.reserve(rings * kRingSize);
    mesh.indices.reserve(static_cast<size_t>(steps) * 4 * 6);

    for (int i = 0; i <= steps; ++i) {
        // The last ring lands exactly on `to`, whatever the rounding of the steps.
        float s = i == steps ? to : from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        glm::vec3 centre = spline.PositionAtDistance(s);
        glm::vec3 forward = spline.TangentAtDistance(s);
        glm::vec3 up = spline.UpAtDistance(s);
        glm::vec3 right = glm::cross(up, forward); // left-handed: up x forward
        // V counts from the clamped start of the stretch, so a part cut off before the spline's
        // start adds nothing.
        float v = carriedV + (s - from) * vPerUnit;
        for (const Side &side : sides) {
            // Each side pushes its start corner, then its end corner, which puts side k at offsets
            // 2k and 2k + 1 of the ring.
            glm::vec3 normal = right * side.normal.x + up * side.normal.y;
            mesh.positions.push_back(centre + right * side.start.x + up * side.start.y);
            mesh.positions.push_back(centre + right * side.end.x + up * side.end.y);
            mesh.normals.insert(mesh.normals.end(), {normal, normal});
            mesh.uvs.emplace_back(0.0f, v);
            mesh.uvs.emplace_back(1.0f, v);
        }
    }

    // Runs over steps, not rings, because the last ring has no next one to join.
    for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i) {
        for (uint32_t side = 0; side < 4; ++side) {
            uint32_t a = i * kRingSize + side * 2; // side start, this ring
            uint32_t b = a + 1;                    // side end, this ring
            uint32_t d = a + kRingSize;            // side start, next ring
            uint32_t c = d + 1;                    // side end, next ring
            // Both triangles wind the same way: on the top face (c - a) x (b - a) points along up,
            // out of the tube. Swapping two indices would turn a triangle inward.
            mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
        }
    }

    // Taken from the last ring, so a stretch that starts at this one's end begins with the same V.
    // From 3, 10 units at 0.5 V per unit end at 8.
    carriedV = mesh.uvs.back().y;
    return mesh;
}

} // namespace hr
