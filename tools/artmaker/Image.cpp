/*
 * Holds the pixels and composites onto them: Fill turns a shape's distance at each pixel centre
 * into coverage, and Blend mixes the paint in by that amount. Fill and Generate split their rows
 * over threads and return once all have finished, so calls made in sequence layer in that order.
 * Sampling and shrinking weight colours by alpha and divide it out again, because stored pixels
 * are not premultiplied.
 */
#include "tools/artmaker/Image.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Runs rows(y0, y1) over bands of rows on every core. The drawing functions are pure and each
// pixel is written by one band only, so the bands share nothing.
template <class Rows> void ParallelRows(int height, const Rows &rows) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that one
    // worker. Images under 32 rows stay on the calling thread.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 16);
    if (workers == 1 || height < 32) {
        rows(0, height);
        return;
    }
    std::vector<std::thread> threads;
    // Rounding up makes the bands cover every row: 100 rows on 8 workers give bands of 13, the
    // last one holding 9.
    const int band = (height + workers - 1) / workers;
    // y0 is captured by value because the loop changes it while threads run; rows is by reference
    // and outlives them thanks to the joins below.
    for (int y0 = 0; y0 < height; y0 += band)
        threads.emplace_back([&rows, y0, y1 = std::min(height, y0 + band)] { rows(y0, y1); });
    for (std::thread &t : threads)
        t.join();
}

} // namespace

// Sizes below 1 become 1. Index(0, height_) equals width times height, and it needs width_ and
// height_ initialised first, as their declaration order ensures.
Image::Image(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(Index(0, height_), fill) {}

void Image::Blend(int x, int y, Color c, float coverage) {
    // Pixels outside are ignored, so shapes and drawn images may overhang the borders.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0)
        return;
    Color &d = pixels_[Index(x, y)];
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) {
        d = Color{0, 0, 0, 0};
        return;
    }
    // Dividing by outA keeps the colour straight: half-transparent red over an empty pixel stays
    // full red at alpha 0.5.
    auto channel = [&](float s, float dc) { return (s * sa + dc * d.a * (1 - sa)) / outA; };
    d = Color{channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), outA};
}

void Image::Fill(const Sdf &shape, const Paint &paint, float feather) {
    const float soft = 1.0f + std::max(0.0f, feather);
    ParallelRows(height_, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width_; ++x) {
                const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                const float d = shape(p);
                // Without feather the ramp is one pixel wide: a distance of -0.5 gives 1, 0 gives
                // 0.5 and 0.5 gives 0. A feather of 3 stretches it to 2 pixels either side.
                const float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
                if (coverage > 0)
                    Blend(x, y, paint(p), coverage);
            }
    });
}

void Image::Fill(const Sdf &shape, Color color, float feather) {
    Fill(
        shape, [color](glm::vec2) { return color; }, feather);
}

void Image::Generate(const std::function<Color(glm::vec2)> &pixel) {
    ParallelRows(height_, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width_; ++x)
                pixels_[Index(x, y)] = pixel(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
    });
}

void Image::Draw(const Image &source, int x, int y) {
    for (int sy = 0; sy < source.Height(); ++sy)
        for (int sx = 0; sx < source.Width(); ++sx)
            Blend(x + sx, y + sy, source.At(sx, sy));
}

Color Image::Sample(glm::vec2 point) const {
    // Subtracting 0.5 turns a point into pixel indices: x = 2.25 gives 1.75, a quarter of pixel 1
    // and three quarters of pixel 2.
    const float fx = std::clamp(point.x - 0.5f, 0.0f, float(width_ - 1));
    const float fy = std::clamp(point.y - 0.5f, 0.0f, float(height_ - 1));
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - float(x0), ty = fy - float(y0);
    // Blend in premultiplied form, so transparent neighbours do not darken an edge.
    auto pre = [](Color c) { return Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a}; };
    const Color top = Mix(pre(At(x0, y0)), pre(At(x1, y0)), tx);
    const Color bottom = Mix(pre(At(x0, y1)), pre(At(x1, y1)), tx);
    const Color c = Mix(top, bottom, ty);
    if (c.a <= 0)
        return Color{0, 0, 0, 0};
    return Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

Image Image::Resized(int width, int height) const {
    Image out(width, height);
    const float sx = float(width_) / float(out.width_);
    const float sy = float(height_) / float(out.height_);
    // If either axis shrinks, the box filter below handles both.
    if (sx <= 1 && sy <= 1) {
        out.Generate([&](glm::vec2 p) { return Sample(glm::vec2(p.x * sx, p.y * sy)); });
        return out;
    }
    // Box filter over the source pixels under each output pixel, in premultiplied form.
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            // Spans are whole source pixels, at least one: scaling 100 to 40, output 1 averages
            // pixels 2 to 4.
            const int x0 = int(float(x) * sx), x1 = std::max(x0 + 1, int(float(x + 1) * sx));
            const int y0 = int(float(y) * sy), y1 = std::max(y0 + 1, int(float(y + 1) * sy));
            Color sum{0, 0, 0, 0};
            int n = 0;
            for (int yy = y0; yy < std::min(y1, height_); ++yy)
                for (int xx = x0; xx < std::min(x1, width_); ++xx, ++n) {
                    const Color c = At(xx, yy);
                    sum = Color{sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            if (n == 0 || sum.a <= 0) {
                out.Set(x, y, Color{0, 0, 0, 0});
                continue;
            }
            // Colour is divided by total alpha but alpha by the pixel count, so one opaque red and
            // one empty pixel give red at alpha 0.5.
            out.Set(x, y, Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / float(n)});
        }
    return out;
}

std::vector<uint8_t> Image::ToRgba8() const {
    std::vector<uint8_t> bytes(pixels_.size() * 4);
    // Values outside 0..1 are clamped before rounding, so they cannot wrap; 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Color &c = pixels_[i];
        bytes[i * 4 + 0] = byte(c.r);
        bytes[i * 4 + 1] = byte(c.g);
        bytes[i * 4 + 2] = byte(c.b);
        bytes[i * 4 + 3] = byte(c.a);
    }
    return bytes;
}
