/*
 * Builds spheres, boxes and quads and checks them by measuring their geometry, with no stored
 * vertex lists to compare against. Each mesh goes first through ExpectWellFormed, which covers
 * array sizes, index range and winding. The closed shapes with a known volume then go to
 * EnclosedVolume, whose signed sum is compared with the exact figure. The quad is open, so its
 * corners are checked directly.
 */
#include "platform/render/Mesh.h"

#include "platform/engine/Log.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

namespace hr {
namespace {

// Array sizes agree, indices are in range, normals are unit, every triangle faces along its
// normals and none is degenerate.
void ExpectWellFormed(const Mesh &mesh) {
    // A failed ASSERT returns from this helper only and the calling test runs on. The size and
    // range checks come first because the loops below index positions and normals unchecked.
    ASSERT_FALSE(mesh.Empty());
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t i : mesh.indices)
        ASSERT_LT(i, mesh.positions.size());
    for (glm::vec3 n : mesh.normals)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    for (glm::vec2 uv : mesh.uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        glm::vec3 facing = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // On a curved surface the three normals differ, so their sum serves as the outward
        // direction. It is not normalized, since just the sign of the dot product counts.
        glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        EXPECT_GT(glm::length(facing), 0.0f) << "degenerate triangle " << t / 3;
        EXPECT_GT(glm::dot(facing, normal), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
}

// Volume enclosed by a closed mesh (divergence theorem): positive only when every triangle faces
// outwards, and it fails to match when a face is missing or doubled.
float EnclosedVolume(const Mesh &mesh) {
    double volume = 0.0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                  c = mesh.positions[mesh.indices[t + 2]];
        // Signed volume of the tetrahedron from the origin to the triangle. For the 2 x 0.5 x 3
        // box below, the +X face has area 1.5 at distance 1 and adds 1.5 * 1 / 3 = 0.5; the other
        // faces add 0.5 as well, giving 3 in all.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

TEST(Mesh, SphereIsClosedRoundAndFacesOut) {
    struct Case {
        float radius;
        int segments, rings;
    } cases[] = {{0.5f, 24, 16}, {2.0f, 3, 2}, {1.0f, 64, 32}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.segments << "x" << c.rings);
        Mesh sphere = Mesh::Sphere(c.radius, c.segments, c.rings);
        ExpectWellFormed(sphere);
        for (size_t i = 0; i < sphere.positions.size(); ++i) {
            // The tolerance grows with the radius, as float rounding does: 2e-5 for the sphere of
            // radius 2.
            EXPECT_NEAR(glm::length(sphere.positions[i]), c.radius, 1e-5f * c.radius);
            EXPECT_GT(glm::dot(sphere.normals[i], sphere.positions[i]), 0.0f);
        }
        float exact = 4.0f / 3.0f * glm::pi<float>() * c.radius * c.radius * c.radius;
        float volume = EnclosedVolume(sphere);
        // An inside-out sphere has a negative volume and would pass the upper bound alone.
        EXPECT_GT(volume, 0.0f);
        EXPECT_LT(volume, exact); // an inscribed polyhedron
    }
    // A fine sphere approaches the true volume.
    Mesh fine = Mesh::Sphere(1.0f, 64, 32);
    EXPECT_NEAR(EnclosedVolume(fine), 4.0f / 3.0f * glm::pi<float>(), 0.02f);
}

TEST(Mesh, SphereRaisesTooFewDivisions) {
    // Must exist before Sphere is called, as the warning is logged during that call.
    LogCapture log;
    Mesh sphere = Mesh::Sphere(1.0f, 1, 0);
    ExpectWellFormed(sphere);
    EXPECT_TRUE(log.Contains("Mesh::Sphere: 1 segments and 0 rings are too few", LogLevel::Warning));
}

TEST(Mesh, BoxIsClosedAndFacesOut) {
    const glm::vec3 size(2.0f, 0.5f, 3.0f);
    Mesh box = Mesh::Box(size);
    ExpectWellFormed(box);
    // Six faces of four corners: a corner is not shared between faces, because it needs a
    // different normal on each. Two triangles a face make 12.
    EXPECT_EQ(box.VertexCount(), 24);
    EXPECT_EQ(box.TriangleCount(), 12);
    EXPECT_NEAR(EnclosedVolume(box), size.x * size.y * size.z, 1e-5f);
    for (size_t i = 0; i < box.positions.size(); ++i) {
        glm::vec3 p = box.positions[i];
        EXPECT_FLOAT_EQ(std::abs(p.x), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(p.y), 0.25f);
        EXPECT_FLOAT_EQ(std::abs(p.z), 1.5f);
        // Each vertex lies on the face its normal names.
        glm::vec3 n = box.normals[i];
        // For a normal of -Y both sides are 0.25. A vertex carrying the opposite face's normal
        // would give -0.25 on the left.
        EXPECT_FLOAT_EQ(glm::dot(p, n), glm::dot(size * 0.5f, glm::abs(n)));
    }
}

TEST(Mesh, QuadFacesACameraLookingForward) {
    Mesh quad = Mesh::Quad({4.0f, 2.0f});
    ExpectWellFormed(quad);
    EXPECT_EQ(quad.VertexCount(), 4);
    EXPECT_EQ(quad.TriangleCount(), 2);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.normals[i], glm::vec3(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(quad.positions[i].z, 0.0f);
        // U along +X, V along +Y, (0, 0) at the lower left.
        EXPECT_FLOAT_EQ(quad.uvs[i].x, quad.positions[i].x / 4.0f + 0.5f);
        // The corner (-2, -1) gives (-2 / 4 + 0.5, -1 / 2 + 0.5) = (0, 0), and (2, 1) gives (1,
        // 1).
        EXPECT_FLOAT_EQ(quad.uvs[i].y, quad.positions[i].y / 2.0f + 0.5f);
    }
}

} // namespace
} // namespace hr
