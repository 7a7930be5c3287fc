/*
 * Checks that a picture survives encoding to PNG and decoding again, that scaling multiplies its
 * size, and that an empty picture yields an error. Pixels are four bytes each, stored row by row.
 */
#include "platform/desktop/ScreenPicture.h"

#include "platform/render/Texture.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

ScreenPicture Checker(int width, int height) {
    ScreenPicture p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // In a 5 x 3 picture, pixel (4, 2) starts at byte (2 * 5 + 4) * 4 = 56 and holds 160,
            // 120, 0, 255. Red changes along x and green along y, so a mirrored or flipped result
            // would not compare equal.
            uint8_t *px = &p.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            px[0] = uint8_t(x * 40), px[1] = uint8_t(y * 60), px[2] = (x + y) % 2 ? 255 : 0, px[3] = 255;
        }
    return p;
}

TEST(ScreenPicture, PngReadsBackAsTheSamePixelsTopRowFirst) {
    const ScreenPicture picture = Checker(5, 3);
    Result<std::string> png = picture.ToPng();
    ASSERT_TRUE(png) << png.ErrorMessage();
    Result<Texture> decoded =
        Texture::DecodePng(std::span(reinterpret_cast<const uint8_t *>(png->data()), png->size()), "capture");
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    ASSERT_EQ(decoded->Width(), 5);
    ASSERT_EQ(decoded->Height(), 3);
    EXPECT_EQ(decoded->Pixels(), picture.rgba);
}

TEST(ScreenPicture, ScaledDoublesTheSizeAndKeepsFlatAreasFlat) {
    ScreenPicture flat{4, 2, std::vector<uint8_t>(4 * 2 * 4, 0)};
    for (size_t i = 0; i < flat.rgba.size(); i += 4)
        flat.rgba[i] = 200, flat.rgba[i + 3] = 255;
    const ScreenPicture big = flat.Scaled(2);
    ASSERT_EQ(big.width, 8);
    ASSERT_EQ(big.height, 4);
    for (size_t i = 0; i < big.rgba.size(); i += 4) {
        EXPECT_EQ(big.rgba[i], 200);
        EXPECT_EQ(big.rgba[i + 3], 255);
    }
    // A factor of 1 must give back the same bytes.
    EXPECT_EQ(flat.Scaled(1).rgba, flat.rgba);
}

TEST(ScreenPicture, NoFrameYetIsAnErrorNotAnEmptyFile) {
    Result<std::string> png = ScreenPicture{}.ToPng();
    ASSERT_FALSE(png);
    EXPECT_NE(png.ErrorMessage().find("no frame"), std::string::npos) << png.ErrorMessage();
}

} // namespace
} // namespace hr
