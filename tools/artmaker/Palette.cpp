/*
 * Runs GSetting::Init before copying the first four entries of GSetting::Colors, replacing their
 * alpha with 1.
 */
#include "tools/artmaker/Palette.h"

#include "core/GSetting.h"

namespace Palette {

std::array<Color, 4> RunColors() {
    GSetting::Init();
    std::array<Color, 4> colors;
    for (size_t i = 0; i < colors.size(); ++i) {
        const glm::vec4 c = GSetting::Colors[i];
        colors[i] = Color{c.r, c.g, c.b, 1.0f};
    }
    return colors;
}

} // namespace Palette
