/*
 * Builds triangle lists for flat shapes at z = 0, adding to the shared vertices and indices until
 * Clear. AddQuad and AddSliced end up in AddCorners, while AddRadial writes its own fan around the
 * centre. Indices count from the vertices already present, so shapes of different kinds can be
 * mixed in one batch. Rectangles and uvs are given as two opposite corners, (x, y) and (z, w), not
 * as position and size.
 */
#include "platform/desktop/QuadBuilder.h"

#include <algorithm>
#include <cmath>

namespace hr {

void QuadBuilder::Clear() {
    vertices.clear();
    indices.clear();
}

// The corners must go round the quad in order, since the triangles share the diagonal from corner
// 0 to corner 2. With 4 vertices present the indices are 4, 7, 6 and 4, 6, 5.
void QuadBuilder::AddCorners(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color) {
    const auto base = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back(StreamVertex{glm::vec3(corners[i], 0.0f), glm::vec3(0, 0, -1), uvs[i], color});
    // Clockwise seen from -Z (the world's front-face rule); the renderer draws quads unculled.
    indices.insert(indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
}

void QuadBuilder::AddQuad(glm::vec4 rect, glm::vec4 uv, glm::vec4 color) {
    const glm::vec2 corners[4] = {{rect.x, rect.y}, {rect.z, rect.y}, {rect.z, rect.w}, {rect.x, rect.w}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    AddCorners(corners, uvs, color);
}

void QuadBuilder::AddRadial(glm::vec4 rect, glm::vec4 uv, float fromDegrees, float sweepDegrees, glm::vec4 color) {
    const glm::vec2 centre((rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f);
    const glm::vec2 half(std::fabs(rect.z - rect.x) * 0.5f, std::fabs(rect.w - rect.y) * 0.5f);
    // A flat rectangle would divide by zero in uvAt, and a zero sweep in the corner search.
    if (half.x <= 0 || half.y <= 0 || sweepDegrees == 0)
        return;
    auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 t = (p - glm::vec2(rect.x, rect.y)) / glm::vec2(rect.z - rect.x, rect.w - rect.y);
        return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    };
    // Where a ray from the centre leaves the rectangle.
    auto edgeAt = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        // A ray nearly parallel to an edge gets a huge distance, so the other axis decides. With
        // half sizes 2 and 1, a ray at 45 degrees has distances of about 2.83 and 1.41 and leaves
        // at (1, 1) from the centre.
        const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e9f;
        const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e9f;
        return centre + d * std::min(tx, ty);
    };
    // Even steps of at most 5 degrees, plus every corner the sweep passes, so the edges stay
    // straight.
    std::vector<float> angles;
    // A sweep of 12 degrees gives 3 steps of 4 degrees.
    const int steps = std::max(1, int(std::ceil(std::fabs(sweepDegrees) / 5.0f)));
    for (int i = 0; i <= steps; ++i)
        angles.push_back(float(i) / float(steps)); // as fractions of the sweep
    const float corner = std::atan2(half.y, half.x) * 180.0f / 3.14159265f;
    for (float c : {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner})
        for (float turn = -720.0f; turn <= 720.0f; turn += 360.0f) {
            const float t = (c + turn - fromDegrees) / sweepDegrees;
            if (t > 0 && t < 1)
                angles.push_back(t);
        }
    // Corners were appended out of order, and the fan needs them in sweep order. A corner that
    // coincides with a step only adds a triangle without area.
    std::sort(angles.begin(), angles.end());
    const auto base = uint32_t(vertices.size());
    vertices.push_back(StreamVertex{glm::vec3(centre, 0.0f), glm::vec3(0, 0, -1), uvAt(centre), color});
    for (size_t i = 0; i < angles.size(); ++i) {
        const glm::vec2 p = edgeAt(fromDegrees + sweepDegrees * angles[i]);
        vertices.push_back(StreamVertex{glm::vec3(p, 0.0f), glm::vec3(0, 0, -1), uvAt(p), color});
        // The centre is at base and rim point i at base + 1 + i, so this joins the previous rim
        // point to the current one.
        if (i > 0)
            indices.insert(indices.end(), {base, base + uint32_t(i), base + uint32_t(i + 1)});
    }
}

void QuadBuilder::AddSliced(glm::vec4 rect, glm::vec4 border, glm::vec4 uv, glm::vec4 uvBorder, glm::vec4 color) {
    const float width = std::fabs(rect.z - rect.x), height = std::fabs(rect.w - rect.y);
    // Corners larger than the rectangle shrink together.
    const float fitX = border.x + border.z > width && border.x + border.z > 0 ? width / (border.x + border.z) : 1.0f;
    const float fitY = border.y + border.w > height && border.y + border.w > 0 ? height / (border.y + border.w) : 1.0f;
    const float xs[4] = {rect.x, rect.x + border.x * fitX, rect.z - border.z * fitX, rect.z};
    const float ys[4] = {rect.y, rect.y + border.y * fitY, rect.w - border.w * fitY, rect.w};
    const float us[4] = {uv.x, uv.x + uvBorder.x, uv.z - uvBorder.z, uv.z};
    const float vs[4] = {uv.y, uv.y + uvBorder.y, uv.w - uvBorder.w, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area; with all borders zero only the middle quad remains.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j])
                continue;
            AddQuad({xs[i], ys[j], xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
        }
}

} // namespace hr
