/*
 * Makes sprites that cover a full texture, and converts a sprite's pixel rect to texture
 * coordinates and world units.
 */
#include "platform/render/Sprite.h"

#include "platform/render/Texture.h"

namespace hr {

std::shared_ptr<Sprite> Sprite::WholeTexture(std::string name, std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // The size has to be read before the move below empties `texture`.
    if (texture)
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    return sprite;
}

glm::vec4 Sprite::UvRect() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return glm::vec4(0.0f);
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // V is flipped, so the rect's bottom edge gives v0: rect (0, 0, 128, 64) in a 256x128 texture
    // becomes (0, 0.5, 0.5, 1).
    return {rect.x / w, 1.0f - (rect.y + rect.height) / h, (rect.x + rect.width) / w, 1.0f - rect.y / h};
}

glm::vec2 Sprite::WorldSize() const {
    if (pixelsPerUnit <= 0)
        return glm::vec2(0.0f);
    return glm::vec2(rect.width, rect.height) / pixelsPerUnit;
}

} // namespace hr
