#pragma once
// Writes small asset files for the render tests into a temporary assets folder: PNG images
// encoded in the test, and text files (materials, atlases, controllers) from strings.

#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hr::test {

// RGBA8 pixels, top row first.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t> &rgba);

class AssetFolder {
public:
    // assets/ inside a fresh temporary folder (the folder above it holds files outside the assets).
    AssetFolder();
    const std::string &Path() const { return assets_; }
    const std::string &Outside() const { return root_.Path(); }

    // Writes assets/<relative>, making its folders.
    void WriteBytes(std::string_view relative, const std::vector<uint8_t> &bytes) const;
    void WriteText(std::string_view relative, std::string_view text) const;
    // A width x height image of one colour at assets/<relative>.
    void WritePng(std::string_view relative, int width, int height, uint32_t rgba = 0xff0000ffu) const;

private:
    TempFolder root_;
    std::string assets_;
};

} // namespace hr::test
