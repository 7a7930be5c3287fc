#include "platform/desktop/QuadBuilder.h"

#include <algorithm>
#include <cmath>

namespace hr {

void QuadBuilder::Clear() {
    vertices.clear();
    indices.clear();
}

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
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j])
                continue;
            AddQuad({xs[i], ys[j], xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
        }
}

} // namespace hr
