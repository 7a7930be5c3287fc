#pragma once
// SpriteRenderer: draws a sprite as a flat rectangle in the node's XY plane, facing -Z (as
// Mesh::Quad), at the sprite's world size around its pivot, tinted by `color`.

#include "platform/render/Renderer.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace hr {

class Sprite;

enum class SpriteDrawMode : uint8_t { Simple = 0, Sliced = 1 };

class SpriteRenderer : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Sprite; }

    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f}; // multiplies the sprite's pixels
    bool flipX = false;    // mirrors about the pivot's vertical line
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Sliced: the drawn size in world units (the sprite's border keeps its size); zero: the
    // sprite's own size.
    glm::vec2 size{0.0f};

    // The size drawn, in world units before the node's scale; zero without a sprite.
    glm::vec2 DrawnSize() const;
};

} // namespace hr
