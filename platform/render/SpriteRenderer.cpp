/*
 * Chooses the drawn size: `size` counts only in Sliced mode and when it is not zero.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Sprite.h"

namespace hr {

glm::vec2 SpriteRenderer::DrawnSize() const {
    if (!sprite)
        return glm::vec2(0.0f);
    if (drawMode == SpriteDrawMode::Sliced && size != glm::vec2(0.0f))
        return size;
    return sprite->WorldSize();
}

} // namespace hr
