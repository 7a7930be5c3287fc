#pragma once
// Image: the drawing surface of the art tool. Pixels are straight-alpha RGBA floats (0..1), rows
// from the top down, as PNG files hold them. Shapes are drawn from signed distance functions in
// pixel units (negative inside), so every edge is anti-aliased the same way: a pixel whose centre
// lies on the edge is half covered.

#include "tools/artmaker/Color.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

class Image {
public:
    // Distance in pixels from a point (pixel centres are at x + 0.5, y + 0.5) to a shape's edge,
    // negative inside.
    using Sdf = std::function<float(glm::vec2)>;
    // The colour of the paint at a point.
    using Paint = std::function<Color(glm::vec2)>;

    Image(int width, int height, Color fill = Color{0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    const Color &At(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, Color c) { pixels_[Index(x, y)] = c; }

    // Lays `c` over the pixel with `coverage` (0..1) of its area: source-over compositing.
    void Blend(int x, int y, Color c, float coverage = 1.0f);
    // Paints every pixel the shape covers; `feather` widens the soft edge (pixels). Shapes and
    // paints must be pure functions: rows are drawn on several threads at once.
    void Fill(const Sdf &shape, const Paint &paint, float feather = 0.0f);
    void Fill(const Sdf &shape, Color color, float feather = 0.0f);
    // Sets every pixel from a function of its centre (no compositing).
    void Generate(const std::function<Color(glm::vec2)> &pixel);
    // Lays `source` over this image with its top-left corner at (x, y).
    void Draw(const Image &source, int x, int y);
    // A copy scaled to `width` x `height` with a box filter (down) or bilinear filter (up).
    Image Resized(int width, int height) const;
    // The colour at a point in pixels, bilinear, clamped at the borders.
    Color Sample(glm::vec2 point) const;

    // 8-bit RGBA rows from the top down.
    std::vector<uint8_t> ToRgba8() const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + size_t(x); }

    int width_;
    int height_;
    std::vector<Color> pixels_;
};
