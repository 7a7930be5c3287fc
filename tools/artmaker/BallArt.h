#pragma once
// BallArt: the shop's balls, each in the four run colours: the sphere textures
// "Textures/Ball/ball_<ball>_<colour>" (wrapped as Mesh::Sphere maps them: U once around from +Z
// towards +X, V from the south pole up), the flat sprites "Textures/BallSprite/ball_<ball>_
// <colour>_f" (the ball seen from the front) and "_l" (seen from the side, rolling, for the
// sliding balls), and the shop tiles "ball_<id>" of the interface atlas.
//
// Every design keeps the run colour as its main surface, so that colours stay easy to tell apart
// at speed: patterns are lighter or darker shades of that colour, never another hue (the golden
// ball's gold trim is the one exception, and it stays a trim).

#include "platform/engine/Result.h"
#include "tools/artmaker/Color.h"
#include "tools/artmaker/Image.h"

#include <array>
#include <glm/vec3.hpp>

class ArtWriter;
class AtlasBuilder;

class BallArt {
public:
    static constexpr int kBallCount = 12; // shop balls 1..12 are designs 0..11

    // The surface colour of `design` in `color` at the unit direction `dir` from the centre.
    static Color Surface(int design, Color color, glm::vec3 dir);
    static Image SphereTexture(int design, Color color, int width = 256, int height = 128);
    // A lit disc of the ball on a clear ground; `side` looks at it from the side, with motion
    // streaks behind.
    static Image FlatSprite(int design, Color color, bool side, int size = 128);

    [[nodiscard]] static hr::Status WriteTextures(ArtWriter &writer, const std::array<Color, 4> &colors);
    // The shop tiles "ball_1".."ball_12" and their borders.
    static void AddTiles(AtlasBuilder &atlas, const std::array<Color, 4> &colors);
};
