/*
 * Computes road pictures pixel by pixel from a small table of looks. Surface is the shared core:
 * it layers base colour, grid, bevel and glowing edges for one texture coordinate. Texture samples
 * it flat, while Preview projects it in perspective under a sky from SkyArt. WriteAll saves the
 * flat textures with their materials, and the two Add methods put previews into an atlas.
 */
#include "tools/artmaker/RoadArt.h"

#include "tools/artmaker/ArtWriter.h"
#include "tools/artmaker/AtlasBuilder.h"
#include "tools/artmaker/Noise.h"
#include "tools/artmaker/Palette.h"
#include "tools/artmaker/SkyArt.h"

#include <array>
#include <cmath>
#include <fmt/format.h>

namespace {

// Also wraps negatives upwards: -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }

// 1 on a line of `half` width at every multiple of `period`, soft over `soft`.
float Lines(float x, float period, float half, float soft) {
    // Distance to the nearest multiple of `period`. For x 0.255 and period 0.25 it is 0.005, which
    // with half 0.004 and soft 0.006 gives a strength of about 0.83.
    const float d = std::fabs(Fract(x / period + 0.5f) - 0.5f) * period;
    return std::clamp((half + soft - d) / soft, 0.0f, 1.0f);
}

// `surface` is the colour in the middle of the road and `surfaceFar` the one at its sides.
// `gridStrength` scales the tile bevel as well as the lines, so 0 removes both.
struct RoadLook {
    Color surface, surfaceFar, grid, edge;
    float gridStrength;
};

// Road 0 and any unlisted number take the default look.
RoadLook LookOf(int road) {
    switch (road) {
    case 1:
        return {Color::Hex(0x5A2A66), Color::Hex(0x8F3B6E), Color::Hex(0xB0507A), Palette::kOrange, 0.45f};
    case 2:
        return {Color::Hex(0xC4E8FF), Color::Hex(0xE3F4FF), Color::Hex(0x94CBF0), Palette::kWhite, 0.55f};
    case 3:
        return {Color::Hex(0x0C0A1A), Color::Hex(0x140F2A), Palette::kPink, Palette::kDiamond, 0.8f};
    case 4:
        return {Color::Hex(0x2A2260), Color::Hex(0x2A2260), Color::Hex(0xFFFFFF), Palette::kWhite, 0.25f};
    case RoadArt::kCgRoad:
        return {Color::Hex(0x6E6E78), Color::Hex(0x6E6E78), Color::Hex(0x6E6E78), Palette::kWhite, 0.0f};
    default:
        return {Palette::kNight, Palette::kNight, Palette::kDusk, Palette::kDiamond, 0.7f};
    }
}

Color Rainbow(float t) {
    constexpr std::array<Color, 6> hues = {Color::Hex(0xFF4D6D), Color::Hex(0xFF8A3D), Color::Hex(0xFFC531),
                                           Color::Hex(0x35D48A), Color::Hex(0x49D9FF), Color::Hex(0x8F6BFF)};
    // Stopping just short of 1 keeps the index at 5 or below. At t = 0.15, x is 0.9: stripe 0, a
    // third of the way through its border, which eases to about 26% of the next hue.
    const float x = std::clamp(t, 0.0f, 0.9999f) * float(hues.size());
    const size_t i = size_t(x);
    const size_t j = std::min(i + 1, hues.size() - 1);
    const float f = x - float(i);
    const float k = std::clamp((f - 0.85f) / 0.15f, 0.0f, 1.0f); // a soft border into the next stripe
    return Mix(hues[i], hues[j], k * k * (3 - 2 * k));
}

} // namespace

Color RoadArt::Surface(int road, float u, float v) {
    const RoadLook look = LookOf(road);
    const float across = std::fabs(u - 0.5f) * 2.0f; // 0 in the middle, 1 at the edges
    Color c = Mix(look.surface, look.surfaceFar, across);
    // The rainbow spans u from 0.06 to 0.94, leaving the sides to the edge strips; `surface` tints
    // it by 35%.
    if (road == 4)
        c = Mix(Rainbow((u - 0.06f) / 0.88f), look.surface, 0.35f);
    if (road == 2)
        c = c.Shade(-0.08f * Noise::Fractal(glm::vec3(u * 8.0f, v * 8.0f, 0.5f), 201, 4));
    // Tiles: four across the road, square.
    const float grid = std::max(Lines(u, 0.25f, 0.004f, 0.006f), Lines(v, 0.25f, 0.004f, 0.006f));
    c = Mix(c, look.grid, grid * look.gridStrength);
    // A faint bevel inside each tile gives the surface depth at speed.
    const float tu = Fract(u * 4.0f), tv = Fract(v * 4.0f);
    // Fades from 1 at a tile's border to 0 one twelfth of a tile inside.
    const float bevel = std::clamp(1.0f - std::min({tu, 1 - tu, tv, 1 - tv}) * 12.0f, 0.0f, 1.0f);
    c = c.Shade(bevel * 0.06f * look.gridStrength);
    // Edge strips with a glow into the road.
    const float edge = std::clamp((across - 0.93f) / 0.015f, 0.0f, 1.0f);
    // The glow is 0.45 at the very edge and about 0.11 at across = 0.9. The maximum below lets the
    // solid strip win without adding the two.
    const float glow = std::exp(-(1.0f - across) * 14.0f) * 0.45f;
    c = Mix(c, look.edge, std::max(edge, glow));
    return c.WithAlpha(1);
}

Image RoadArt::Texture(int road, int size) {
    Image image(size, size);
    // Image rows run down while V runs up, hence the flip.
    image.Generate([&](glm::vec2 p) { return Surface(road, p.x / float(size), 1.0f - p.y / float(size)); });
    return image;
}

Image RoadArt::Preview(int road, int width, int height) {
    Image image(width, height);
    const float horizon = float(height) * 0.3f;
    const float cx = float(width) * 0.5f;
    image.Generate([&](glm::vec2 p) {
        // The sky behind, as seen from the road looking forward.
        const float elevation = (horizon - p.y) / float(height) * 1.2f;
        // Pairs the road with a sky theme; roads without their own pairing use theme 1.
        Color sky = SkyArt::Sky(road == 2   ? 4
                                : road == 1 ? 3
                                : road == 3 ? 6
                                            : 1,
                                glm::vec3((p.x - cx) / float(width), elevation, 1.0f));
        // Returning here also keeps s above 0 below, so the division by halfWidth is sound.
        if (p.y <= horizon)
            return sky;
        const float s = (p.y - horizon) / (float(height) - horizon); // 0 far .. 1 near
        const float halfWidth = float(width) * 0.62f * s;
        // The road is 1.24 image widths wide at the bottom and narrows to a point at the horizon.
        // At width 160 and s = 0.5 its half width is 49.6 pixels.
        const float u = 0.5f + (p.x - cx) / (2.0f * halfWidth);
        if (u < 0 || u > 1)
            return Mix(sky, Palette::kInk, std::clamp(s * 2.0f, 0.0f, 1.0f) * 0.6f);
        // Distance grows as 1 / s, which crowds the tiles towards the horizon: s = 1 gives 0.55
        // and s = 0.5 gives 1.1, wrapped to 0.1. The floor on s caps the value at 27.5.
        const float v = Fract(0.55f / std::max(s, 0.02f));
        const Color road0 = Surface(road, u, v);
        // Pure sky at the horizon, thinning to nothing by s = 1/6.
        return Mix(road0, sky, std::clamp(1.0f - s * 6.0f, 0.0f, 1.0f)); // distance haze
    });
    return image;
}

hr::Status RoadArt::WriteAll(ArtWriter &writer) {
    // The inclusive bound brings in kCgRoad, which has its own file names. The first failed write
    // ends the loop and is returned.
    for (int road = 0; road <= kCgRoad; ++road) {
        const std::string texture =
            road == kCgRoad ? "Textures/Road/road_cg" : fmt::format("Textures/Road/road_{}", road);
        if (hr::Status s = writer.WriteImage(texture, Texture(road)); !s)
            return s;
        MaterialDef material{.shader = "Standard", .mainTexture = texture};
        const std::string path =
            road == kCgRoad ? "Materials/Road/RoadCG" : fmt::format("Materials/Road/Road_{}", road);
        if (hr::Status s = writer.WriteMaterial(path, material); !s)
            return s;
    }
    return {};
}

void RoadArt::AddTiles(AtlasBuilder &atlas) {
    // Stops before kCgRoad, so the plain road gets no preview.
    for (int road = 0; road < kRoadCount; ++road)
        atlas.Add(fmt::format("road_{}", road), Preview(road, 160, 160));
}

void RoadArt::AddPictures(AtlasBuilder &atlas) {
    for (int road = 0; road < kRoadCount; ++road)
        atlas.Add(fmt::format("road_buy_{}", road), Preview(road, 360, 240));
}
