#pragma once
// GlStream: geometry made afresh every frame (sprites, 3-D text, trails, particles, canvases),
// written into one growing vertex buffer and drawn at once.

#include "platform/desktop/StreamVertex.h"

#include <cstdint>
#include <span>

namespace hr {

class GlStream {
public:
    GlStream();
    ~GlStream();
    GlStream(const GlStream &) = delete;
    GlStream &operator=(const GlStream &) = delete;

    // Draws triangles (indices into `vertices`) or, with no indices, points.
    void Draw(std::span<const StreamVertex> vertices, std::span<const uint32_t> indices);
    void DrawPoints(std::span<const StreamVertex> vertices);

private:
    void Fill(std::span<const StreamVertex> vertices, std::span<const uint32_t> indices);

    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;
};

} // namespace hr
