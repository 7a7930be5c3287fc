#pragma once
// ScreenPicture: the pixels of one drawn frame, RGBA rows from the top down (as PNG holds them),
// fully opaque, and its PNG encoding for screen captures.

#include "platform/engine/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hr {

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // `factor` times wider and taller, each pixel blended from its neighbours (factor 1: a copy).
    ScreenPicture Scaled(int factor) const;
    [[nodiscard]] Result<std::string> ToPng() const;
};

} // namespace hr
