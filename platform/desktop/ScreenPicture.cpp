/*
 * Enlarges a captured frame by bilinear filtering and encodes it as PNG. Both methods leave the
 * picture itself unchanged and check for an empty one first.
 */
#include "platform/desktop/ScreenPicture.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace hr {

ScreenPicture ScreenPicture::Scaled(int factor) const {
    if (factor <= 1 || Empty())
        return *this;
    ScreenPicture out{width * factor, height * factor, {}};
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // Coordinates outside the picture take the nearest edge pixel, so the filter below may step
    // past the border.
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return float(rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)]);
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Maps pixel centres to pixel centres. With factor 2, x = 0 gives -0.25, where both
            // neighbours clamp to column 0, and x = 1 gives 0.25, a quarter of the way to column
            // 1.
            const float sx = (float(x) + 0.5f) / float(factor) - 0.5f, sy = (float(y) + 0.5f) / float(factor) - 0.5f;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const float tx = sx - float(x0), ty = sy - float(y0);
            for (int c = 0; c < 4; ++c) {
                const float top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
                const float bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
                // The weights add up to 1, so the result stays within 0 to 255.
                out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(c)] =
                    uint8_t(std::lround(top * (1 - ty) + bottom * ty));
            }
        }
    return out;
}

Result<std::string> ScreenPicture::ToPng() const {
    if (Empty())
        return MakeError("ScreenPicture::ToPng: no frame has been drawn yet");
    Result<std::string> png = Texture::EncodePng(width, height, rgba, "screen picture");
    if (!png)
        return MakeError("ScreenPicture::ToPng: {}", png.ErrorMessage());
    return png;
}

} // namespace hr
