#include "platform/render/Mesh.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace hr {

namespace {

// One flat rectangle of half sizes (halfRight, halfUp) around `centre`, facing `normal`, with
// `up` the direction of V. The viewer's right, looking at the front along -normal in this
// left-handed world, is up x (-normal) = normal x up; U runs along it.
void AddFace(Mesh &mesh, glm::vec3 centre, glm::vec3 normal, glm::vec3 up, float halfRight, float halfUp) {
    const glm::vec3 right = glm::cross(normal, up);
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    const glm::vec2 corners[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (glm::vec2 c : corners) {
        mesh.positions.push_back(centre + right * (c.x * halfRight) + up * (c.y * halfUp));
        mesh.normals.push_back(normal);
        mesh.uvs.push_back((c + 1.0f) * 0.5f);
    }
    // Corners 0..3 run anticlockwise seen from the front, so each triangle takes them backwards.
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
        mesh.indices.push_back(first + i);
}

} // namespace

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    if (segments < 3 || rings < 2) {
        Log::Warning("Mesh::Sphere: {} segments and {} rings are too few; using at least 3 and 2", segments, rings);
        segments = std::max(segments, 3);
        rings = std::max(rings, 2);
    }
    Mesh mesh;
    const int columns = segments + 1; // the seam column repeats the first with U = 1
    for (int i = 0; i <= rings; ++i) {
        float v = static_cast<float>(i) / static_cast<float>(rings);
        float theta = glm::pi<float>() * v;
        float y = -std::cos(theta);
        float ring = std::sin(theta);
        for (int j = 0; j < columns; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments);
            float phi = glm::two_pi<float>() * u;
            glm::vec3 n(ring * std::sin(phi), y, ring * std::cos(phi));
            if (i == 0 || i == rings)
                n = glm::vec3(0.0f, y, 0.0f); // exact poles
            mesh.positions.push_back(n * radius);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(u, v);
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            auto a = static_cast<uint32_t>(i * columns + j);
            uint32_t b = a + 1;
            auto d = static_cast<uint32_t>((i + 1) * columns + j);
            uint32_t c = d + 1;
            // Leave out the triangle that would collapse onto a pole.
            if (i != 0)
                mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (i != rings - 1)
                mesh.indices.insert(mesh.indices.end(), {a, c, d});
        }
    }
    return mesh;
}

Mesh Mesh::Box(glm::vec3 size) {
    Mesh mesh;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    AddFace(mesh, z * h.z, z, y, h.x, h.y);
    AddFace(mesh, -z * h.z, -z, y, h.x, h.y);
    AddFace(mesh, x * h.x, x, y, h.z, h.y);
    AddFace(mesh, -x * h.x, -x, y, h.z, h.y);
    AddFace(mesh, y * h.y, y, z, h.x, h.z);
    AddFace(mesh, -y * h.y, -y, -z, h.x, h.z);
    return mesh;
}

Mesh Mesh::Quad(glm::vec2 size) {
    Mesh mesh;
    AddFace(mesh, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f), size.x * 0.5f,
            size.y * 0.5f);
    return mesh;
}

} // namespace hr
