#pragma once
// Texture: an image as plain RGBA8 pixels, what a renderer uploads and what tests read.
//
// Rules:
// - Pixels are stored row by row from the top row of the image down (as PNG files hold them),
//   four bytes per pixel (red, green, blue, alpha), with no padding between rows.
// - A texture loaded by Resources is shared: every load of one path hands out the same object,
//   and the game tells colours apart by comparing those objects, so do not change the pixels of
//   a loaded texture; make a new one instead.

#include "platform/engine/Result.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Texture {
public:
    // `rgba` must hold width x height x 4 bytes; a size that does not match is a programmer
    // error (asserted) and gives an empty texture.
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);

    // Decodes PNG bytes. `what` names the source in the error ("Textures/Ball/ball_0").
    [[nodiscard]] static Result<Texture> DecodePng(std::span<const uint8_t> bytes, std::string_view what);
    // Encodes width x height RGBA8 pixels, laid out as a texture's, as the bytes of a PNG file.
    // `what` names the picture in the error.
    [[nodiscard]] static Result<std::string> EncodePng(int width, int height, std::span<const uint8_t> rgba,
                                                       std::string_view what);

    // The file name without folder or ending ("ball_0").
    const std::string &Name() const { return name_; }
    // The resource path it was loaded from ("Textures/Ball/ball_0"); empty for a texture made in
    // code.
    const std::string &Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t> &Pixels() const { return pixels_; }
    // The pixel at column x, row y counted from the top, as 0..1 floats; transparent black
    // outside the image.
    glm::vec4 GetPixel(int x, int y) const;

private:
    std::string name_;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace hr
