#pragma once
// Sprite: a rectangle of a texture drawn as a flat image, by a sprite renderer in the world or by
// an image of the UI.
//
// Rules:
// - `rect` is in pixels of the texture, measured from its top-left corner (x right, y down), as
//   image tools and atlas files give it. UvRect() turns it into texture coordinates with V up,
//   the convention of Mesh.
// - `pivot` is the point of the rect the sprite is placed by, 0..1 from the rect's lower left
//   (0.5, 0.5 is the centre).
// - `border` is the frame of a sliced image in pixels (left, bottom, right, top): the corners
//   keep their size and the edges and centre stretch. All zero for a simple sprite.
// - The texture is shared: a sprite keeps it alive.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace hr {

class Texture;

struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const SpriteRect &, const SpriteRect &) = default;
};

class Sprite {
public:
    // A sprite over the whole of `texture` (null gives an empty sprite).
    static std::shared_ptr<Sprite> WholeTexture(std::string name, std::shared_ptr<Texture> texture);

    std::string name;
    std::shared_ptr<Texture> texture;
    SpriteRect rect;
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec4 border{0.0f};    // left, bottom, right, top, in pixels
    float pixelsPerUnit = 100; // world units of a sprite renderer: rect size / pixelsPerUnit

    // (u0, v0, u1, v1): the lower-left and upper-right corners in texture coordinates, V up.
    // All zero without a texture.
    glm::vec4 UvRect() const;
    // The size in world units a sprite renderer draws it at.
    glm::vec2 WorldSize() const;
    bool IsSliced() const { return border != glm::vec4(0.0f); }
};

} // namespace hr
