#pragma once
// TextMesh: text drawn in the world (labels on the road, a "+N" over the ball), in the node's XY
// plane facing -Z, centred on the node. Line height in world units is characterSize x fontSize /
// 10 (so the default 10-point text is one unit high); the back end picks the font.

#include "platform/render/Renderer.h"

#include <glm/vec4.hpp>
#include <string>

namespace hr {

class TextMesh : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Text; }

    std::string text; // UTF-8; "\n" starts a new line
    glm::vec4 color{1.0f};
    int fontSize = 10;
    float characterSize = 1.0f;

    // The height of one line in world units, before the node's scale.
    float LineHeight() const { return characterSize * static_cast<float>(fontSize) / 10.0f; }
};

} // namespace hr
