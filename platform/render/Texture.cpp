/*
 * Converts between PNG bytes and RGBA8 pixels, and reads single pixels. DecodePng has stb_image
 * expand the picture to four channels, then passes a copy to the constructor, which keeps a buffer
 * only if its length matches the size. EncodePng works on a bare span, so no Texture is needed.
 * Both report failure through their Result.
 */
#include "platform/render/Texture.h"

#include "platform/engine/Check.h"
#include "platform/services/Files.h"

// The one definition of the PNG decoder and encoder in the program. Only PNG is read: every
// texture of the game is packed as PNG. The library's own code is not ours to keep warning-free.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <climits>
#include <memory>

namespace hr {

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba) : name_(std::move(name)) {
    // The sides are widened to size_t before multiplying, so a large image does not overflow int.
    // A 2x3 image needs 24 bytes.
    const bool sizeMatches =
        width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    HR_ASSERT(sizeMatches || (width == 0 && height == 0 && rgba.empty()));
    // On a mismatch width and height stay 0, so GetPixel treats every coordinate as outside and
    // never indexes the empty vector.
    if (sizeMatches) {
        width_ = width;
        height_ = height;
        pixels_ = std::move(rgba);
    }
}

Result<Texture> Texture::DecodePng(std::span<const uint8_t> bytes, std::string_view what) {
    if (bytes.empty())
        return MakeError("Texture::DecodePng: '{}': the file is empty", what);
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return MakeError("Texture::DecodePng: '{}': the file is too large ({} bytes)", what, bytes.size());
    int width = 0, height = 0, channels = 0;
    // The decoder allocates the buffer, so stbi_image_free must release it, here on every way out.
    // The final 4 requests RGBA output whatever the file holds; `channels` receives the file's own
    // count and is not used.
    std::unique_ptr<stbi_uc, void (*)(void *)> decoded(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!decoded)
        return MakeError("Texture::DecodePng: '{}': not a readable PNG image ({})", what, stbi_failure_reason());
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    std::vector<uint8_t> rgba(decoded.get(), decoded.get() + size);
    return Texture(std::string(Files::LastPathPart(what)), width, height, std::move(rgba));
}

Result<std::string> Texture::EncodePng(int width, int height, std::span<const uint8_t> rgba, std::string_view what) {
    if (width <= 0 || height <= 0)
        return MakeError("Texture::EncodePng: '{}': no pixels ({}x{})", what, width, height);
    // The first test keeps the row stride passed to the encoder, width * 4, within int.
    if (width > INT_MAX / 4 || static_cast<size_t>(width) * static_cast<size_t>(height) > static_cast<size_t>(INT_MAX))
        return MakeError("Texture::EncodePng: '{}': too large to encode ({}x{})", what, width, height);
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u)
        return MakeError("Texture::EncodePng: '{}': {} bytes do not make {}x{} RGBA pixels", what, rgba.size(), width,
                         height);
    std::string png;
    // The encoder hands its output to this callback, with `context` pointing at `png`. It captures
    // nothing because the library takes a plain function pointer.
    auto append = [](void *context, void *data, int size) {
        static_cast<std::string *>(context)->append(static_cast<const char *>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        return MakeError("Texture::EncodePng: '{}': the encoder failed ({}x{})", what, width, height);
    return png;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return glm::vec4(0.0f);
    // In an image 4 pixels wide, x = 1, y = 2 is pixel 9, whose bytes are 36 to 39.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    return glm::vec4(pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]) / 255.0f;
}

} // namespace hr
