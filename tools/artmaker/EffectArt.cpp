/*
 * Draws the effect, item, sky and planet pictures and writes them, then writes the materials that
 * refer to them. WriteAll first gathers all its pictures in a list, so drawing is finished before
 * the first file is written. It stops at the first failure and leaves the files written so far.
 * Materials name their textures by path and nothing here compares the two, so a renamed picture
 * needs its material changed too. Materials/Ball points at a picture that BallArt::WriteTextures
 * writes.
 */
#include "tools/artmaker/EffectArt.h"

#include "tools/artmaker/ArtWriter.h"
#include "tools/artmaker/IconArt.h"
#include "tools/artmaker/Lettering.h"
#include "tools/artmaker/Noise.h"
#include "tools/artmaker/Palette.h"
#include "tools/artmaker/Shape.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <numbers>
#include <vector>

using namespace Shape;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// White throughout, with the shape in alpha alone. Hardness sets the exponent: 0.3 gives 2.4 and
// 0.6 gives 1.8, so halfway out the alpha is 0.19 or 0.29. The corners lie beyond the radius and
// are clamped to 0.
Image SoftDot(int size, float hardness) {
    Image image(size, size);
    const float r = float(size) * 0.5f;
    image.Generate([&](glm::vec2 p) {
        const float d = glm::length(p - glm::vec2(r)) / r;
        const float a = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 1.0f + (1.0f - hardness) * 2.0f);
        return Palette::kWhite.WithAlpha(a);
    });
    return image;
}

Image Planet(int index) {
    constexpr std::array<Color, 3> bases = {Color::Hex(0xFF8FC7), Color::Hex(0x6FE3FF), Color::Hex(0xFFC531)};
    const Color base = bases[size_t(index) % bases.size()];
    Image image(256, 128);
    image.Generate([&](glm::vec2 p) {
        // The same unrolling as BallArt::SphereTexture. The 256 and 128 repeat the image's size
        // and must change with it, or the map no longer closes around the planet.
        const float theta = kPi * (1.0f - p.y / 128.0f), phi = 2 * kPi * p.x / 256.0f;
        const glm::vec3 d(std::sin(theta) * std::sin(phi), -std::cos(theta), std::sin(theta) * std::cos(phi));
        // The index raises the band frequency, 8, 11 and 14 for the three planets, and the noise
        // bends the bands out of straight rings.
        const float bands =
            std::sin(d.y * (8.0f + float(index) * 3.0f) + Noise::Fractal(d * 2.0f, 300 + index, 3) * 3.0f);
        // Planet 2 alone has craters. The 1.0 given to the others can't pass the test below 0.25,
        // and spares them the cell lookup.
        const float craters = index == 2 ? Noise::Cellular(d * 4.0f, 310).nearest : 1.0f;
        Color c = Mix(base.Shade(-0.25f), base.Shade(0.3f), 0.5f + 0.5f * bands);
        if (craters < 0.25f)
            c = c.Shade(-0.25f);
        return c.WithAlpha(1);
    });
    return image;
}

} // namespace

hr::Status EffectArt::WriteAll(ArtWriter &writer, const Lettering &letters) {
    std::vector<std::pair<std::string, Image>> textures;
    textures.emplace_back("Textures/Effects/particle", SoftDot(64, 0.3f));
    {
        Image spark(64, 64);
        spark.Fill(Offset(Star({32, 32}, 30, 6, 4), 1), Palette::kWhite, 2);
        spark.Fill(Circle({32, 32}, 10), Palette::kWhite.WithAlpha(0.8f), 8);
        textures.emplace_back("Textures/Effects/spark", std::move(spark));
    }
    textures.emplace_back("Textures/Effects/shadow", SoftDot(128, 0.6f));
    {
        Image trail(64, 64);
        trail.Generate([](glm::vec2 p) {
            // 0 on the middle row and 1 at the upper and lower border, so a quarter of the way
            // down the alpha is 0.5 to the power 1.5, about 0.35. Staying at 1 or below matters: a
            // negative base with this exponent gives NaN.
            const float across = std::fabs(p.y / 64.0f - 0.5f) * 2.0f;
            return Palette::kWhite.WithAlpha(std::pow(1.0f - across, 1.5f));
        });
        textures.emplace_back("Textures/Effects/trail", std::move(trail));
    }
    {
        // A curtain of light: bright posts at the sides, soft vertical stripes between, clearer
        // near the road so the ball stays visible through it.
        Image gate(128, 128);
        gate.Generate([](glm::vec2 p) {
            const float u = p.x / 128.0f, v = 1.0f - p.y / 128.0f;
            // Falls to 0 at u = 1/14, so each post is about 9 pixels wide.
            const float edge = std::max(0.0f, 1.0f - std::min(u, 1.0f - u) * 14.0f);
            const float stripes = 0.5f + 0.5f * std::cos(u * 2 * kPi * 8.0f);
            // v is 1 at the top, so a stripe's peak has alpha 0.40 there and fades to the plain
            // 0.22 at the bottom. At the outer border the sum can reach 1.15, hence the clamp.
            const float alpha = std::clamp(0.22f + 0.18f * stripes * v + 0.75f * edge, 0.0f, 1.0f);
            return Palette::kWhite.Shade(0.0f).WithAlpha(alpha);
        });
        textures.emplace_back("Textures/Items/gate", std::move(gate));
    }
    {
        Image arrow(128, 128);
        // Rows run downwards, so the corner at y 114 makes the arrow point to the bottom of the
        // picture.
        const Sdf shape = Union(RoundRect({64, 40}, {18, 30}, 6), Polygon({{22, 64}, {106, 64}, {64, 114}}));
        IconArt::Body(arrow, Offset(shape, 3), Palette::kGold, 8, 118, 5);
        textures.emplace_back("Textures/Items/arrow", std::move(arrow));
    }
    {
        Image gold(128, 128);
        IconArt::Coin(gold, {64, 64}, 120);
        textures.emplace_back("Textures/Items/gold", std::move(gold));
    }
    {
        // Starts from a filled ground, where the other items start from an empty picture, so the
        // colour runs right into the corners. Panel, cross and question mark follow in that order,
        // each painted over the last.
        Image box(128, 128, Palette::kDusk.Shade(0.15f));
        box.Fill(RoundRect({64, 64}, {60, 60}, 10), Palette::kDusk.Shade(0.3f));
        box.Fill(Union(RoundRect({64, 64}, {12, 64}, 0), RoundRect({64, 64}, {64, 12}, 0)), Palette::kDiamond);
        letters.Draw(box, "?", {64, 64}, 44, Palette::kWhite, 4, Palette::kInk);
        textures.emplace_back("Textures/Items/box", std::move(box));
    }
    {
        Image note(128, 128);
        IconArt::Note(note, {64, 64}, 112, Palette::kPink);
        textures.emplace_back("Textures/Items/note", std::move(note));
    }
    textures.emplace_back("Textures/SkyBox/black", Image(8, 8, Color{0, 0, 0, 1}));
    for (int i = 0; i < 3; ++i)
        textures.emplace_back(fmt::format("Textures/Planet/planet_{}", i), Planet(i));
    // The planets are in the list by now; a picture added after this loop would not be written.
    for (const auto &[path, image] : textures)
        if (hr::Status s = writer.WriteImage(path, image); !s)
            return s;

    struct Named {
        std::string path;
        MaterialDef material;
    };
    // Fields not named keep the defaults of MaterialDef: white colour, black emission, no texture.
    // Gate and WhiteGate share one picture and differ in emission alone.
    std::vector<Named> materials = {
        {"Materials/Ball", {.shader = "Standard", .mainTexture = "Textures/Ball/ball_0_0"}},
        {"Materials/Gate", {.shader = "Gate", .mainTexture = "Textures/Items/gate"}},
        {"Materials/WhiteGate",
         {.shader = "Gate", .mainTexture = "Textures/Items/gate", .emissionColor = {0.25f, 0.25f, 0.3f, 1}}},
        // The coin of the road is a flattened sphere: plain bright gold, glowing a little.
        {"Materials/Gold",
         {.shader = "Standard", .color = {1.0f, 0.77f, 0.19f, 1}, .emissionColor = {0.25f, 0.16f, 0, 1}}},
        {"Materials/Arrow", {.shader = "Unlit/Transparent", .mainTexture = "Textures/Items/arrow"}},
        {"Materials/Shadow",
         {.shader = "Unlit/Transparent", .mainTexture = "Textures/Effects/shadow", .color = {0, 0, 0, 0.5f}}},
        {"Materials/Note", {.shader = "Unlit/Transparent", .mainTexture = "Textures/Items/note"}},
        {"Materials/Box", {.shader = "Standard", .mainTexture = "Textures/Items/box"}},
        {"Materials/Particle", {.shader = "Particles/Additive", .mainTexture = "Textures/Effects/particle"}},
        {"Materials/Spark", {.shader = "Particles/Additive", .mainTexture = "Textures/Effects/spark"}},
        {"Materials/Trail", {.shader = "Particles/Alpha Blended", .mainTexture = "Textures/Effects/trail"}},
    };
    // Runs over the same three numbers as the planet pictures above. Raise both counts together,
    // or a material will name a picture that was not drawn.
    for (int i = 0; i < 3; ++i)
        materials.push_back({fmt::format("Materials/Planet_{}", i),
                             {.shader = "Standard", .mainTexture = fmt::format("Textures/Planet/planet_{}", i)}});
    for (const Named &m : materials)
        if (hr::Status s = writer.WriteMaterial(m.path, m.material); !s)
            return s;
    return {};
}
