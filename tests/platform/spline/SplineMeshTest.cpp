/*
 * Builds meshes by extruding a rectangular cross-section along a spline and checks them vertex by
 * vertex against the spline's own position and orientation. A build takes a stretch of distance
 * and a texture V that is passed by reference: it is read as the start value and left at the end
 * value, so consecutive pieces join without a seam. Rings of eight vertices follow one another in
 * the vertex array, and the tests rely on that order when they index into it. Refused requests
 * must give an empty mesh and leave the V alone.
 */
#include "platform/spline/SplineMesh.h"

#include "platform/engine/Log.h"
#include "platform/spline/Spline.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace hr {
namespace {

constexpr glm::vec3 kX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kY{0.0f, 1.0f, 0.0f};
// Four sides with two vertices each: corners are doubled so that each side can have its own flat
// normal.
constexpr uint32_t kRingSize = 8;

// A bending, climbing road-like spline.
Spline MakeRoad() {
    Spline spline;
    for (glm::vec3 p : std::vector<glm::vec3>{
             {0, 0, 0}, {0, 0, 40}, {8, 2, 80}, {25, 5, 115}, {50, 4, 145}, {70, 10, 180}, {75, 25, 215}})
        spline.AddControlPoint({p});
    return spline;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Array sizes agree, every index is in range and every triangle faces along its vertices'
// normals (the winding rule of Mesh).
void ExpectWellFormed(const Mesh &mesh) {
    // An ASSERT here returns from this helper alone; the calling test goes on with its own checks.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Has to pass before the triangle loop, which uses the indices without checking them.
    for (uint32_t i : mesh.indices)
        ASSERT_LT(i, mesh.positions.size());
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // The cross product follows the winding, so its dot product with a normal is negative for
        // a flipped triangle and 0 for one without area. Both fail.
        glm::vec3 facing = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        EXPECT_GT(glm::dot(facing, mesh.normals[a]), 0.0f) << "triangle " << t / 3;
    }
}

TEST(SplineMesh, CrossSectionsSitInTheSplineFrame) {
    Spline spline = MakeRoad();
    // In order: width, thickness, rings per unit of length, and V per unit. V therefore grows by 1
    // over a length equal to the width.
    SplineMesh extrusion{11.5f, 0.5f, 0.5f, 1.0f / 11.5f};
    float v = 0.0f;
    Mesh mesh = extrusion.Build(spline, 10.0f, 110.0f, v);
    ExpectWellFormed(mesh);
    const int rings = 51; // 100 units at 0.5 per unit: 50 steps
    ASSERT_EQ(mesh.VertexCount(), rings * static_cast<int>(kRingSize));
    // Two triangles for each of the four sides between neighbouring rings, 400 in all, which
    // leaves none for end caps.
    EXPECT_EQ(mesh.TriangleCount(), (rings - 1) * 8);
    for (int r = 0; r < rings; ++r) {
        SCOPED_TRACE(testing::Message() << "ring " << r);
        // 100 units in 50 steps puts the rings 2 units apart, starting where the stretch starts.
        float s = 10.0f + 2.0f * static_cast<float>(r);
        glm::quat q = spline.OrientationAtDistance(s);
        glm::vec3 centre = spline.PositionAtDistance(s), right = q * kX, up = q * kY;
        const size_t base = static_cast<size_t>(r) * kRingSize;
        // Top side: left to right across the road, half the thickness above the curve.
        ExpectNear(mesh.positions[base], centre - right * 5.75f + up * 0.25f, 1e-3f);
        ExpectNear(mesh.positions[base + 1], centre + right * 5.75f + up * 0.25f, 1e-3f);
        ExpectNear(mesh.normals[base], up, 1e-4f);
        // Offsets 2, 4 and 6 begin the right, bottom and left sides, in that order after the top.
        ExpectNear(mesh.normals[base + 2], right, 1e-4f);
        ExpectNear(mesh.normals[base + 4], -up, 1e-4f);
        ExpectNear(mesh.normals[base + 6], -right, 1e-4f);
        EXPECT_EQ(mesh.uvs[base].x, 0.0f);
        EXPECT_EQ(mesh.uvs[base + 1].x, 1.0f);
        // V counts from the start of the stretch, not of the spline, because the build was given 0
        // to start from.
        EXPECT_NEAR(mesh.uvs[base].y, (s - 10.0f) / 11.5f, 1e-4f);
    }
    EXPECT_NEAR(v, 100.0f / 11.5f, 1e-4f);
    // Exact equality matters, since the next piece starts from the returned number and a small
    // difference would show as a seam.
    EXPECT_EQ(mesh.uvs.back().y, v);
}

TEST(SplineMesh, VContinuesAcrossConsecutivePieces) {
    Spline spline = MakeRoad();
    SplineMesh extrusion{11.5f, 0.01f, 0.3f, 1.0f / 11.5f};
    const float cut = spline.ControlPointDistance(3);
    float carried = 2.25f; // left over from an earlier segment
    Mesh first = extrusion.Build(spline, 0.0f, cut, carried);
    // Copied because the second build overwrites the carried value.
    const float firstEnd = carried;
    Mesh second = extrusion.Build(spline, cut, spline.Length(), carried);
    ExpectWellFormed(first);
    ExpectWellFormed(second);

    EXPECT_FLOAT_EQ(first.uvs.front().y, 2.25f);
    EXPECT_EQ(first.uvs.back().y, firstEnd); // the last vertex carries the end V
    EXPECT_NEAR(firstEnd, 2.25f + cut / 11.5f, 1e-4f);
    // The second piece starts where the first ended: same ring, same V, no seam.
    const size_t lastRing = first.positions.size() - kRingSize;
    for (uint32_t k = 0; k < kRingSize; ++k) {
        SCOPED_TRACE(testing::Message() << "ring vertex " << k);
        ExpectNear(second.positions[k], first.positions[lastRing + k], 1e-4f);
        EXPECT_FLOAT_EQ(second.uvs[k].y, firstEnd);
        EXPECT_FLOAT_EQ(second.uvs[k].x, first.uvs[lastRing + k].x);
    }
    // Two builds together must advance V by as much as one build over the whole length.
    EXPECT_NEAR(carried, 2.25f + spline.Length() / 11.5f, 1e-4f);
    EXPECT_EQ(second.uvs.back().y, carried);
    // V grows steadily with distance along each piece.
    for (size_t i = kRingSize; i < second.uvs.size(); i += kRingSize)
        EXPECT_GT(second.uvs[i].y, second.uvs[i - kRingSize].y);
}

TEST(SplineMesh, StretchIsClampedToTheSpline) {
    Spline spline = MakeRoad();
    SplineMesh extrusion{4.0f, 0.1f, 1.0f, 0.25f};
    float a = 0.0f, b = 0.0f;
    Mesh whole = extrusion.Build(spline, 0.0f, spline.Length(), a);
    Mesh beyond = extrusion.Build(spline, -20.0f, spline.Length() + 20.0f, b);
    ASSERT_EQ(whole.VertexCount(), beyond.VertexCount());
    // V has to grow by the clamped length. Counting the 40 extra units would add 10 at 0.25 per
    // unit.
    EXPECT_EQ(a, b);
    ExpectNear(beyond.positions.front(), whole.positions.front(), 1e-5f);
    ExpectNear(beyond.positions.back(), whole.positions.back(), 1e-5f);
}

TEST(SplineMesh, BadRequestsYieldAnEmptyMeshAndKeepTheCarriedV) {
    Spline road = MakeRoad();
    Spline single;
    single.AddControlPoint({{1, 2, 3}});
    // Each row spoils one input and names a part of the error it must cause. A stretch from 1e4 to
    // 2e4 is clamped to the end at both sides and has no length left; 1e9 rings per unit over 100
    // units would ask for 1e11 rings.
    struct Case {
        const char *name;
        const Spline *spline;
        SplineMesh extrusion;
        float from, to;
        const char *message;
    } cases[] = {
        {"zero width", &road, {0.0f, 0.01f, 1.0f, 1.0f}, 0.0f, 10.0f, "must have a positive size"},
        {"negative spacing", &road, {1.0f, 0.01f, -1.0f, 1.0f}, 0.0f, 10.0f, "bad spacing"},
        {"reversed stretch", &road, {1.0f, 0.01f, 1.0f, 1.0f}, 30.0f, 10.0f, "is empty"},
        {"stretch beyond the end", &road, {1.0f, 0.01f, 1.0f, 1.0f}, 1e4f, 2e4f, "is empty"},
        {"one-point spline", &single, {1.0f, 0.01f, 1.0f, 1.0f}, 0.0f, 10.0f, "is empty"},
        {"not finite", &road, {1.0f, 0.01f, 1.0f, 1.0f}, 0.0f, std::nanf(""), "is not finite"},
        {"absurd spacing", &road, {1.0f, 0.01f, 1e9f, 1.0f}, 0.0f, 100.0f, "more than"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so an error from an earlier row cannot satisfy this one.
        LogCapture log;
        float carried = 0.75f;
        Mesh mesh = c.extrusion.Build(*c.spline, c.from, c.to, carried);
        EXPECT_TRUE(mesh.Empty());
        EXPECT_EQ(mesh.VertexCount(), 0);
        // The start value must come back unchanged, so that the next good piece still continues
        // from the last one built.
        EXPECT_EQ(carried, 0.75f);
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error));
    }
}

} // namespace
} // namespace hr
