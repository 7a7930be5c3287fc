/*
 * Paints skies as a function of direction, so one routine serves both the cube faces and other
 * pictures such as road previews. Sky looks up a theme and layers gradient, stars, aurora, clouds
 * and finally a sun or ringed planet, each blended over what came before. Face turns the pixels of
 * one cube side into directions for Sky. WriteAll saves six faces per theme, then a single
 * material that refers to theme 1.
 */
#include "tools/artmaker/SkyArt.h"

#include "tools/artmaker/ArtWriter.h"
#include "tools/artmaker/Noise.h"
#include "tools/artmaker/Palette.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The order is shared with kFaces and with kSlots in WriteAll; changing one alone would put
// pictures on the wrong sides.
constexpr std::array<const char *, 6> kFaceNames = {"front", "back", "left", "right", "up", "down"};

struct FaceBasis {
    glm::vec3 forward, right, up;
};
// Neighbouring faces produce equal directions along their common edge: front at u = 1 and right at
// u = -1 both give (1, w, 1). This is what makes the sides meet.
constexpr std::array<FaceBasis, 6> kFaces = {{
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   // front
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, // back
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  // left
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // right
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  // up
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // down
}};

// ThemeOf fills these fields by position and may stop early, leaving the defaults for the rest.
// Reordering fields would silently change the themes.
struct Theme {
    Color zenith, middle, horizon, ground;
    float stars = 0; // 0..1, how many
    // Need not have unit length, as Sky normalises it, but it must not point straight up or down
    // when ringedPlanet is set.
    glm::vec3 sunDirection{0, 0.1f, 1};
    Color sun{0, 0, 0, 0};    // alpha 0: no sun
    float sunSize = 0.05f;    // radius in radians
    Color aurora{0, 0, 0, 0}; // alpha 0: none
    Color clouds{0, 0, 0, 0}; // alpha 0: none
    // Takes its place and radius from the sun fields, and needs a sun alpha above 0 to appear at
    // all.
    bool ringedPlanet = false;
};

Theme ThemeOf(int theme) {
    switch (theme) {
    case 2:
        return {Color::Hex(0x03152E),
                Color::Hex(0x0B4A6E),
                Color::Hex(0x36D1C9),
                Color::Hex(0x041A2A),
                0.35f,
                glm::vec3(0.2f, 0.25f, 1),
                Color::Hex(0xBFFFF6, 0.8f),
                0.04f};
    case 3:
        return {Color::Hex(0x1D1B5A),
                Color::Hex(0x7A3C8F),
                Color::Hex(0xFF9D4D),
                Color::Hex(0x2A1438),
                0.2f,
                glm::vec3(0, 0.09f, 1),
                Color::Hex(0xFFE29A),
                0.09f,
                Color{0, 0, 0, 0},
                Color::Hex(0x5A2A66, 0.75f)};
    case 4:
        return {Color::Hex(0x0A1030),
                Color::Hex(0x20407A),
                Color::Hex(0x9FD8FF),
                Color::Hex(0x101C3A),
                0.7f,
                glm::vec3(-0.3f, 0.5f, 1),
                Color::Hex(0xF2F8FF, 0.9f),
                0.035f,
                Color::Hex(0x5CFFC8, 0.55f)};
    case 5:
        // The transparent sun switches the sun off; its direction and size are listed just to
        // reach the aurora field.
        return {Color::Hex(0x04140F),
                Color::Hex(0x0C3B33),
                Color::Hex(0x35D48A),
                Color::Hex(0x03100C),
                0.5f,
                glm::vec3(0, 0.2f, 1),
                Color{0, 0, 0, 0},
                0.05f,
                Color::Hex(0x9DFF6A, 0.6f)};
    case 6:
        // The two transparent colours skip aurora and clouds on the way to the planet flag.
        return {Color::Hex(0x05030D),
                Color::Hex(0x140A2E),
                Color::Hex(0x3A1F66),
                Color::Hex(0x07040F),
                1.0f,
                glm::vec3(-0.55f, 0.3f, 1),
                Color::Hex(0xFF9FD0),
                0.16f,
                Color{0, 0, 0, 0},
                Color{0, 0, 0, 0},
                true};
    case 7:
        return {Color::Hex(0x5B6CFF),
                Color::Hex(0xB48CFF),
                Color::Hex(0xFFC2D9),
                Color::Hex(0x7E5BC8),
                0.0f,
                glm::vec3(0.3f, 0.3f, 1),
                Color::Hex(0xFFF6D6, 0.9f),
                0.06f,
                Color{0, 0, 0, 0},
                Color::Hex(0xFFFFFF, 0.7f)};
    default:
        // Used for theme 1 and for any number not listed above.
        return {Color::Hex(0x120B35),
                Color::Hex(0x3B1A78),
                Color::Hex(0xE0559B),
                Color::Hex(0x1A0F3A),
                0.8f,
                glm::vec3(0, 0.15f, 1),
                Color::Hex(0xFFB3D9, 0.85f),
                0.05f};
    }
}

Color Gradient(const Theme &t, float elevation) {
    if (elevation < 0) {
        // Below the horizon the glow sinks into the ground colour quickly.
        const float k = std::clamp(-elevation / 0.35f, 0.0f, 1.0f);
        return Mix(t.horizon.Shade(-0.35f), t.ground, std::sqrt(k));
    }
    const float k = std::clamp(elevation / (kPi * 0.5f), 0.0f, 1.0f);
    // The lower 22% of the climb, about 20 degrees, runs from horizon to middle colour and the
    // rest from middle to zenith. Both formulas give exactly `middle` at 0.22, so no band shows.
    // At 45 degrees k is 0.5, about 49% of the way from middle to zenith.
    if (k < 0.22f)
        return Mix(t.horizon, t.middle, std::pow(k / 0.22f, 0.8f));
    return Mix(t.middle, t.zenith, std::pow((k - 0.22f) / 0.78f, 0.7f));
}

// Expects a unit direction, since `scale` sets how many noise cells fit around the sky. The first
// layer has few, larger stars, the second many finer ones.
float Stars(glm::vec3 d, float amount) {
    if (amount <= 0)
        return 0;
    float light = 0;
    for (int layer = 0; layer < 2; ++layer) {
        const float scale = layer == 0 ? 18.0f : 40.0f;
        const Noise::Cell cell = Noise::Cellular(d * scale, 101 + layer);
        // The id is spread over 0..1, so the threshold acts as a share of cells: amount 0.8 keeps
        // about 40% of the coarse layer and 72% of the fine one.
        if (cell.id > amount * (layer == 0 ? 0.5f : 0.9f))
            continue;
        // Reusing the id varies the size from star to star without another hash.
        const float size = (layer == 0 ? 0.07f : 0.045f) * (0.6f + cell.id);
        light = std::max(light, std::clamp(1.0f - cell.nearest / size, 0.0f, 1.0f));
    }
    return light * light;
}

} // namespace

Color SkyArt::Sky(int theme, glm::vec3 dir) {
    const Theme t = ThemeOf(theme);
    // Callers may pass any length except zero.
    const glm::vec3 d = glm::normalize(dir);
    // Rounding can leave d.y slightly beyond 1, where asin would return NaN.
    const float elevation = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    Color c = Gradient(t, elevation);

    // Stars begin 0.05 radians above the horizon and reach full strength at 0.45, keeping them out
    // of the horizon glow.
    const float starFade = std::clamp((elevation - 0.05f) / 0.4f, 0.0f, 1.0f);
    if (starFade > 0)
        c = Mix(c, Palette::kWhite, Stars(d, t.stars) * starFade * 0.9f);

    if (t.aurora.a > 0 && elevation > 0) {
        const float lon = std::atan2(d.x, d.z);
        // The multiples of lon are whole numbers so that the wave meets itself behind the viewer,
        // where lon jumps from pi to -pi.
        const float wave = 0.55f + 0.12f * std::sin(lon * 3.0f) + 0.05f * std::sin(lon * 7.0f + 1.3f);
        // Bell-shaped falloff: 0.09 radians off the wave's centre, the ribbon is down to 37%.
        const float ribbon = std::exp(-std::pow((elevation - wave) / 0.09f, 2.0f));
        const float curtain = 0.6f + 0.4f * Noise::Fractal(glm::vec3(lon * 4.0f, elevation * 2.0f, 0), 131, 3);
        c = Mix(c, t.aurora.WithAlpha(1), ribbon * curtain * t.aurora.a);
    }

    if (t.clouds.a > 0) {
        const float band = std::exp(-std::pow((elevation - 0.12f) / 0.1f, 2.0f));
        // y is sampled three times as densely as x and z, which flattens the puffs into wide
        // streaks.
        const float puff = Noise::Fractal(glm::vec3(d.x * 3.0f, d.y * 9.0f, d.z * 3.0f), 151, 5);
        // Noise up to 0.5 is clear sky and from 0.75 upwards full cloud, limited to the band near
        // the horizon.
        const float cloud = std::clamp((puff - 0.5f) * 4.0f, 0.0f, 1.0f) * band;
        c = Mix(c, t.clouds.WithAlpha(1), cloud * t.clouds.a);
    }

    if (t.sun.a > 0) {
        const float angle = std::acos(std::clamp(glm::dot(d, glm::normalize(t.sunDirection)), -1.0f, 1.0f));
        // The glow fades with the sun's size: four radii out, 0.55 has dropped to about 0.2.
        const float glow = std::exp(-angle / (t.sunSize * 4.0f)) * 0.55f;
        c = Mix(c, t.sun.WithAlpha(1), glow * t.sun.a);
        if (t.ringedPlanet) {
            // A planet with a tilted ring, drawn in the sun's place.
            const glm::vec3 towards = glm::normalize(t.sunDirection);
            const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), towards));
            const glm::vec3 up = glm::cross(towards, right);
            // Position on the planet in units of its radius, so r = 1 is its rim.
            const float x = glm::dot(d, right) / t.sunSize, y = glm::dot(d, up) / t.sunSize;
            // The projections x and y are also small on the opposite side of the sky; without this
            // test a second planet would appear there.
            const bool front = glm::dot(d, towards) > 0;
            const float r = std::sqrt(x * x + y * y);
            // Tilts the axes by about 17 degrees and stretches one by 3.2, so a flattened ellipse
            // on the sky measures as a circle in `ring`.
            const float rx = x * 0.95f + y * 0.3f, ry = (y * 0.95f - x * 0.3f) * 3.2f;
            const float ring = std::sqrt(rx * rx + ry * ry);
            // The half with positive ry passes in front of the planet; the other half shows only
            // where the disc does not cover it.
            const bool onRing = front && ring > 1.35f && ring < 1.9f && (ry > 0 || r > 1.0f);
            if (front && r < 1.0f) {
                // Brightest at the upper left, never darker than 0.55.
                const float shade = 0.55f + 0.45f * std::clamp(-x * 0.6f + y * 0.6f + 0.4f, 0.0f, 1.0f);
                const float stripes = 0.5f + 0.5f * std::sin(y * 9.0f + x * 1.5f);
                c = Mix(Color::Hex(0xB06BFF), Color::Hex(0xFF8FC7), stripes).Scaled(shade);
            }
            // Drawn after the planet so the near half covers it. The ring is strongest, 0.75, at
            // 1.62 radii and nearly gone at both borders.
            if (onRing)
                c = Mix(c, Color::Hex(0xFFD9F0), 0.75f * (1.0f - std::fabs(ring - 1.62f) / 0.3f));
        } else {
            // Solid out to three quarters of the radius, then fading to 0 at the rim for a soft
            // edge.
            const float disc = std::clamp((t.sunSize - angle) / (t.sunSize * 0.25f), 0.0f, 1.0f);
            c = Mix(c, t.sun.WithAlpha(1).Shade(0.4f), disc * t.sun.a);
        }
    }
    return c.WithAlpha(1);
}

Image SkyArt::Face(int theme, int face, int size) {
    Image image(size, size);
    // `face` indexes the table directly and must be 0 to 5.
    const FaceBasis &b = kFaces[size_t(face)];
    image.Generate([&](glm::vec2 p) {
        const float u = p.x / float(size) * 2.0f - 1.0f;
        const float w = 1.0f - p.y / float(size) * 2.0f; // rows from the top: w = 1 is the top
        // The direction passes through a cube side one unit away, with u and w from -1 to 1; Sky
        // normalises it.
        return Sky(theme, b.forward + u * b.right + w * b.up);
    });
    return image;
}

hr::Status SkyArt::WriteAll(ArtWriter &writer) {
    for (int theme = 1; theme <= kThemeCount; ++theme)
        for (int face = 0; face < 6; ++face)
            if (hr::Status s = writer.WriteImage(fmt::format("Textures/SkyBox/{}_{}", theme, kFaceNames[size_t(face)]),
                                                 Face(theme, face));
                !s)
                return s;
    MaterialDef sky{.shader = "Skybox/6 Sided"};
    constexpr std::array<const char *, 6> kSlots = {"_FrontTex", "_BackTex", "_LeftTex",
                                                    "_RightTex", "_UpTex",   "_DownTex"};
    // Slot and face names are paired by index.
    for (size_t face = 0; face < 6; ++face)
        sky.textures[kSlots[face]] = fmt::format("Textures/SkyBox/1_{}", kFaceNames[face]);
    return writer.WriteMaterial("Materials/SkyBox/Sky", sky);
}
