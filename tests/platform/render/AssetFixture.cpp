/*
 * Makes the asset files that the render tests load. Pixels are encoded to PNG bytes in memory, and
 * text and images alike end in WriteBytes, which creates the folders and writes the file. Failures
 * throw, so a test stops at the broken setup and not at a later load.
 */
#include "tests/platform/render/AssetFixture.h"

// The PNG encoder of the tests only; static, so it cannot meet another copy at link time.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace hr::test {

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t> &rgba) {
    std::vector<uint8_t> out;
    // Captures nothing, so it converts to the plain function pointer the encoder takes; the output
    // vector travels through the context pointer instead.
    auto append = [](void *context, void *data, int size) {
        auto *bytes = static_cast<std::vector<uint8_t> *>(context);
        const auto *p = static_cast<const uint8_t *>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    // Four channels with rows packed at width * 4 bytes, so rgba must hold width * height * 4
    // bytes.
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("EncodePng: the encoder failed");
    return out;
}

// assets_ is built from root_, which works because root_ is declared first.
AssetFolder::AssetFolder() : assets_(root_ / "assets") { std::filesystem::create_directories(assets_); }

void AssetFolder::WriteBytes(std::string_view relative, const std::vector<uint8_t> &bytes) const {
    const std::filesystem::path file = std::filesystem::path(assets_) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("AssetFolder: cannot write " + file.string());
}

void AssetFolder::WriteText(std::string_view relative, std::string_view text) const {
    WriteBytes(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

void AssetFolder::WritePng(std::string_view relative, int width, int height, uint32_t rgba) const {
    std::vector<uint8_t> pixels;
    // The highest byte goes first: 0xff0000ff becomes 255, 0, 0, 255, an opaque red.
    for (int i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0})
            pixels.push_back(static_cast<uint8_t>(rgba >> shift));
    WriteBytes(relative, EncodePng(width, height, pixels));
}

} // namespace hr::test
