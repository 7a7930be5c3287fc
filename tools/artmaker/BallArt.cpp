/*
 * Paints balls from functions that take the run colour and a unit direction from the centre and
 * return the colour at that point. Surface picks the function; SphereTexture feeds it directions
 * that unroll the whole ball, and FlatSprite feeds it the visible half and then adds light. Both
 * share Surface, so a change to a design shows in the textures, the sprites and the tiles alike.
 * No state is kept between calls.
 */
#include "tools/artmaker/BallArt.h"

#include "tools/artmaker/ArtWriter.h"
#include "tools/artmaker/AtlasBuilder.h"
#include "tools/artmaker/Noise.h"
#include "tools/artmaker/Palette.h"
#include "tools/artmaker/Shape.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A soft band: 1 within `half` of 0, falling to 0 over `soft`.
float Band(float distance, float half, float soft) {
    // With half 0.10 and soft 0.03, a distance of 0.115 gives (0.13 - 0.115) / 0.03 = 0.5, and
    // from 0.13 on the result is 0. soft is a divisor and must not be 0.
    return std::clamp((half + soft - std::fabs(distance)) / soft, 0.0f, 1.0f);
}

// Distance to the edge of a five-pointed star of outer radius 1 in the plane (negative inside).
float StarDistance(float x, float y) {
    const float angle = std::atan2(x, -y); // 0 straight up
    const float sector = 2 * kPi / 5;
    // Folds the five points onto one. An angle of 72 degrees becomes 108, then 36, then 0, which
    // is a tip again; 36 degrees folds to -36, a notch.
    const float a = std::fmod(std::fabs(angle) + sector * 0.5f, sector) - sector * 0.5f; // -36..36 deg
    const float r = std::sqrt(x * x + y * y);
    // The star's edge between a tip (radius 1, angle 0) and a notch (radius 0.45, angle 36).
    const float t = std::fabs(a) / (sector * 0.5f);
    // Measured along the ray from the centre, not at right angles to the edge. Halfway between tip
    // and notch the edge lies at radius 0.725.
    return r - (1.0f + (0.45f - 1.0f) * t);
}

Color Classic(Color c, glm::vec3 d) {
    const float equator = Band(d.y, 0.10f, 0.03f);
    const float meridian = Band(d.x, 0.05f, 0.03f);
    // Taking the larger of the two bands, not their sum, keeps the crossing from becoming brighter
    // than the equator band.
    return Mix(c, c.Shade(0.65f), std::max(equator, meridian * 0.8f));
}

Color Lemon(Color c, glm::vec3 d) {
    const float lon = std::atan2(d.x, d.z);
    const float sector = 2 * kPi / 8;
    const float edge = std::fabs(std::fmod(lon + 4 * kPi, sector) - sector * 0.5f) * std::sqrt(1 - d.y * d.y);
    const float line = Band(sector * 0.5f - edge, 0.035f, 0.03f);
    const float cap = Band(1.0f - std::fabs(d.y), 0.04f, 0.05f);
    // The cosine repeats every 45 degrees like the segments: the shade is lightest on a segment's
    // border and darkest at its middle.
    Color base = Mix(c.Shade(-0.08f), c.Shade(0.12f), 0.5f + 0.5f * std::cos(lon * 8));
    return Mix(base, c.Shade(0.7f), std::max(line, cap));
}

Color Ocean(Color c, glm::vec3 d) {
    const float lon = std::atan2(d.x, d.z);
    // The inner sine goes around four whole times, so the waves meet where longitude jumps from pi
    // to -pi. A factor that is not whole would leave a seam there.
    const float wave = std::sin(d.y * 14.0f + std::sin(lon * 4.0f) * 1.6f);
    const float crest = Band(wave - 0.85f, 0.08f, 0.1f);
    return Mix(Mix(c.Shade(-0.22f), c.Shade(0.15f), 0.5f + 0.5f * wave), c.Shade(0.7f), crest);
}

Color Cherry(Color c, glm::vec3 d) {
    const Noise::Cell cell = Noise::Cellular(d * 3.4f, 17);
    // The dot is solid up to a nearest value of 0.26, half blended at 0.28 and gone at 0.30, which
    // gives it a soft rim.
    const float dot = std::clamp((0.30f - cell.nearest) / 0.04f, 0.0f, 1.0f);
    return Mix(c, c.Shade(0.68f), dot);
}

Color Marble(Color c, glm::vec3 d) {
    const float turbulence = Noise::Fractal(d * 2.5f + glm::vec3(3.1f), 5, 5);
    // The sine alone would make straight parallel stripes; the turbulence shifts its phase and
    // bends them. Veins lie where the sine crosses 0, so there are two per period.
    const float vein = std::sin((d.x + d.y * 0.6f + d.z * 0.3f) * 9.0f + turbulence * 9.0f);
    const float light = Band(vein, 0.06f, 0.12f);
    const float cloud = Noise::Fractal(d * 4.0f, 8, 3);
    return Mix(Mix(c.Shade(-0.1f), c.Shade(0.1f), cloud), c.Shade(0.75f), light * 0.9f);
}

Color Neon(Color c, glm::vec3 d) {
    // Rounding can push a normalised component just past 1, where asin would return NaN.
    const float lat = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    const float lon = std::atan2(d.x, d.z);
    const float step = kPi / 6;
    // Gives the distance to the nearest multiple of 30 degrees: latitude 40 becomes 40 + 720 + 15
    // = 775, then 25, then 10. The added 4 pi is 24 whole steps, so it leaves the grid in place
    // and keeps the operand of fmod positive.
    const float latLine = std::fabs(std::fmod(lat + 4 * kPi + step * 0.5f, step) - step * 0.5f);
    // Meridians draw together towards the poles. The cosine turns the angle into a distance on the
    // surface, so the lines keep their width.
    const float lonLine = std::fabs(std::fmod(lon + 4 * kPi + step * 0.5f, step) - step * 0.5f) * std::cos(lat);
    const float line = std::min(latLine, lonLine);
    const float core = Band(line, 0.015f, 0.02f);
    const float glow = std::exp(-line * 22.0f);
    return Mix(Mix(c.Shade(-0.6f), c.Shade(-0.1f), glow), c.Shade(0.55f), core);
}

Color Galaxy(Color c, glm::vec3 d) {
    const float swirl = Noise::Fractal(glm::vec3(d.x * 2.0f + d.y * 1.5f, d.y * 2.0f, d.z * 2.0f - d.x), 23, 5);
    const Noise::Cell stars = Noise::Cellular(d * 11.0f, 29);
    // The id test leaves cells with an id of 0.55 or less dark, which thins the stars out.
    const float star = std::clamp((0.09f - stars.nearest) / 0.05f, 0.0f, 1.0f) * (stars.id > 0.55f ? 1.0f : 0.0f);
    Color base = Mix(c.Shade(-0.62f), c.Shade(0.05f), std::clamp((swirl - 0.35f) * 2.2f, 0.0f, 1.0f));
    return Mix(base, Palette::kWhite, star);
}

Color Lava(Color c, glm::vec3 d) {
    const Noise::Cell cell = Noise::Cellular(d * 3.0f, 41);
    // The two values are almost equal on the border between cells, so a small difference marks a
    // crack: full up to 0.03, gone at 0.09.
    const float crack = Band(cell.second - cell.nearest, 0.03f, 0.06f);
    const float heat = std::clamp(1.0f - cell.nearest * 1.6f, 0.0f, 1.0f);
    return Mix(Mix(c.Shade(-0.15f), c.Shade(0.3f), heat * heat), c.Shade(-0.7f), crack);
}

Color Crystal(Color c, glm::vec3 d) {
    const Noise::Cell cell = Noise::Cellular(d * 2.6f, 53);
    const float edge = Band(cell.second - cell.nearest, 0.015f, 0.03f);
    // The id sets one shade for the facet: 0 gives -0.3 and 1 gives 0.25. The light edge then
    // covers the step between neighbours.
    return Mix(c.Shade(-0.3f + 0.55f * cell.id), c.Shade(0.8f), edge);
}

Color StarBall(Color c, glm::vec3 d) {
    const Noise::Cell cell = Noise::Cellular(d * 2.8f, 67);
    // The offset in the surface's tangent plane, as a flat star around each feature point.
    const glm::vec3 up = std::fabs(d.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // The cross product shrinks to nothing when up and d are parallel and could not be normalised,
    // hence the other axis near the poles.
    const glm::vec3 t1 = glm::normalize(glm::cross(up, d));
    const glm::vec3 t2 = glm::cross(d, t1);
    const float size = 0.26f;
    const float star = StarDistance(glm::dot(cell.offset, t1) / size, glm::dot(cell.offset, t2) / size);
    // The edge is blended over about 0.04 star radii to each side: a distance of 0 gives half,
    // -0.042 or less the full star shade.
    return Mix(c, c.Shade(0.72f), std::clamp(0.5f - star * 12.0f, 0.0f, 1.0f));
}

Color Aurora(Color c, glm::vec3 d) {
    const float lon = std::atan2(d.x, d.z);
    const float band = 0.5f + 0.5f * std::sin(d.y * 6.0f + std::sin(lon * 3.0f) * 1.2f + Noise::Value(d * 3.0f, 71));
    const float height = 0.5f + 0.5f * d.y;
    return Mix(Mix(c.Shade(-0.35f), c.Shade(0.4f), height), c.Shade(0.6f), band * band * 0.6f);
}

Color Golden(Color c, glm::vec3 d) {
    const float equator = Band(d.y, 0.05f, 0.02f);
    // Centred on |d.y| = 0.07, just where the gold equator band has faded out, and mixed last so
    // that it draws a dark line along both of its borders.
    const float outline = Band(std::fabs(d.y) - 0.07f, 0.012f, 0.012f);
    const float cap = std::clamp((std::fabs(d.y) - 0.93f) / 0.02f, 0.0f, 1.0f);
    const float shine = 0.5f + 0.5f * std::sin(std::atan2(d.x, d.z) * 6.0f);
    const Color gold = Mix(Palette::kGoldDeep, Palette::kGold.Shade(0.3f), shine);
    Color base = Mix(c, gold, std::max(equator, cap));
    return Mix(base, c.Shade(-0.55f), outline);
}

} // namespace

Color BallArt::Surface(int design, Color color, glm::vec3 dir) {
    const glm::vec3 d = glm::normalize(dir);
    // Design 12 wraps to 0. Design 11 takes the default branch, and so does a negative remainder.
    switch (design % kBallCount) {
    case 0:
        return Classic(color, d);
    case 1:
        return Lemon(color, d);
    case 2:
        return Ocean(color, d);
    case 3:
        return Cherry(color, d);
    case 4:
        return Marble(color, d);
    case 5:
        return Neon(color, d);
    case 6:
        return Galaxy(color, d);
    case 7:
        return Lava(color, d);
    case 8:
        return Crystal(color, d);
    case 9:
        return StarBall(color, d);
    case 10:
        return Aurora(color, d);
    default:
        return Golden(color, d);
    }
}

Image BallArt::SphereTexture(int design, Color color, int width, int height) {
    Image image(width, height);
    image.Generate([&](glm::vec2 p) {
        const float u = p.x / float(width);
        const float v = 1.0f - p.y / float(height); // rows run from the top: V 1 is the north pole
        // At u 0.25 and v 0.5 both angles are 90 degrees and the direction is +X. At u 0 and the
        // same v it is +Z, and the middle column looks along -Z.
        const float theta = kPi * v, phi = 2 * kPi * u;
        const glm::vec3 dir(std::sin(theta) * std::sin(phi), -std::cos(theta), std::sin(theta) * std::cos(phi));
        return Surface(design, color, dir);
    });
    return image;
}

Image BallArt::FlatSprite(int design, Color color, bool side, int size) {
    Image image(size, size);
    const float radius = float(size) * 0.44f;
    const glm::vec2 centre(float(size) * 0.5f);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.65f, -0.6f));
    if (side) {
        // Motion streaks trailing to the left of the ball.
        for (int i = 0; i < 3; ++i) {
            // The streaks end 0.7 radii from the centre, under the ball. Half a radius above or
            // below the middle the disc still reaches 0.87 radii, so the ball, which must be drawn
            // after them, hides their inner ends.
            const float y = centre.y + (float(i) - 1.0f) * radius * 0.5f;
            const float length = radius * (i == 1 ? 0.95f : 0.6f);
            image.Fill(Shape::Segment({centre.x - radius - length, y}, {centre.x - radius * 0.7f, y}, radius * 0.12f),
                       color.Shade(0.35f).WithAlpha(0.55f));
        }
    }
    image.Fill(Shape::Circle(centre, radius), [&](glm::vec2 p) {
        glm::vec2 q = (p - centre) / radius;
        // Without the limit, a point slightly beyond the rim would put a negative number under the
        // root below and yield NaN.
        const float r2 = std::min(1.0f, glm::dot(q, q));
        const glm::vec3 n(q.x, -q.y, -std::sqrt(1.0f - r2)); // facing the viewer on -Z
        // The front view shows the ball as it rolls towards the camera; the side view turns it.
        const glm::vec3 dir = side ? glm::vec3(-n.z, n.y, n.x) : n;
        // The pattern is looked up with dir but lit with n, so the side view turns the design
        // while the light stays put. At the centre n is -Z, and the side view shows the +X face
        // there.
        const Color albedo = Surface(design, color, dir);
        const float diffuse = std::max(0.0f, glm::dot(n, light));
        const glm::vec3 half = glm::normalize(light + glm::vec3(0, 0, -1));
        const float specular = std::pow(std::max(0.0f, glm::dot(n, half)), 40.0f) * 0.55f;
        // Darkens the edge to suggest roundness. The sixth power of the radius keeps it narrow:
        // 0.13 at 0.9 radii, 0.25 at the rim, under 0.01 at half.
        const float rim = std::pow(r2, 3.0f) * 0.25f;
        Color lit = albedo.Scaled(0.45f + 0.7f * diffuse).Shade(-rim);
        return Mix(lit, Palette::kWhite, specular).WithAlpha(1.0f);
    });
    return image;
}

hr::Status BallArt::WriteTextures(ArtWriter &writer, const std::array<Color, 4> &colors) {
    for (int ball = 0; ball < kBallCount; ++ball)
        for (int c = 0; c < int(colors.size()); ++c) {
            // Ball and colour count from 0 here, whereas AddTiles names its tiles from 1, so
            // design 0 is ball_0_0 as a texture and ball_1 as a tile.
            const std::string stem = fmt::format("ball_{}_{}", ball, c);
            if (hr::Status s = writer.WriteImage("Textures/Ball/" + stem, SphereTexture(ball, colors[size_t(c)])); !s)
                return s;
            if (hr::Status s =
                    writer.WriteImage("Textures/BallSprite/" + stem + "_f", FlatSprite(ball, colors[size_t(c)], false));
                !s)
                return s;
            if (hr::Status s =
                    writer.WriteImage("Textures/BallSprite/" + stem + "_l", FlatSprite(ball, colors[size_t(c)], true));
                !s)
                return s;
        }
    return {};
}

void BallArt::AddTiles(AtlasBuilder &atlas, const std::array<Color, 4> &colors) {
    // Each tile shows one colour, taken in turn: design 5 becomes ball_6 in colour 1. The atlas
    // just collects them here; errors surface when it is written.
    for (int ball = 0; ball < kBallCount; ++ball)
        atlas.Add(fmt::format("ball_{}", ball + 1), FlatSprite(ball, colors[size_t(ball) % colors.size()], false, 160));
}
