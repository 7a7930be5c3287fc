/*
 * Checks PNG decoding and encoding on tiny images whose bytes are known. Pixels are RGBA, four
 * bytes each, stored row by row from the top, and decoding, encoding and pixel lookup all have to
 * agree on that layout. Both directions return a Result whose message names the function and the
 * image, so the failure cases match on text.
 */
#include "platform/render/Texture.h"

#include "tests/platform/render/AssetFixture.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

TEST(Texture, DecodesRowsFromTheTop) {
    // 2 x 2: red, green on the top row; blue, half-transparent white below.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    auto texture = Texture::DecodePng(test::EncodePng(2, 2, pixels), "Textures/Tile/tile_a");
    ASSERT_TRUE(texture) << texture.ErrorMessage();
    EXPECT_EQ(texture->Name(), "tile_a");
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    // Compared byte for byte: the last pixel stays 255, 255, 255 beside its alpha of 128, so
    // colour is not multiplied by alpha on the way in.
    EXPECT_EQ(texture->Pixels(), pixels);
    // Pixel (x, y) starts at byte (y * 2 + x) * 4, so (1, 0) reads bytes 4 to 7, which are 0, 255,
    // 0, 255.
    EXPECT_EQ(texture->GetPixel(1, 0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(texture->GetPixel(0, 1), glm::vec4(0, 0, 1, 1));
    // Without a bounds check the same formula would give byte 8 and return the blue pixel of the
    // next row.
    EXPECT_EQ(texture->GetPixel(2, 0), glm::vec4(0)); // outside
}

TEST(Texture, RefusesWhatIsNotAPng) {
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        const char *expected;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a readable PNG image"},
        {"truncated", {}, "not a readable PNG image"},
    };
    // Filled in after the table because it needs a real PNG cut in half; the index 2 ties it to
    // the "truncated" row. The signature at the front survives the cut, so the failure has to come
    // from the missing remainder.
    cases[2].bytes = test::EncodePng(4, 4, std::vector<uint8_t>(64, 7));
    cases[2].bytes.resize(cases[2].bytes.size() / 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = Texture::DecodePng(c.bytes, "Textures/x");
        ASSERT_FALSE(texture);
        EXPECT_NE(texture.ErrorMessage().find("Texture::DecodePng: 'Textures/x'"), std::string::npos);
        EXPECT_NE(texture.ErrorMessage().find(c.expected), std::string::npos) << texture.ErrorMessage();
    }
}

TEST(Texture, EncodedPngDecodesToTheSamePixels) {
    std::vector<uint8_t> pixels(3 * 2 * 4);
    // The largest value is 23 * 11 = 253, so nothing wraps and all 24 bytes differ. Together with
    // the uneven 3x2 size, that exposes swapped channels, rows or dimensions.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 11);
    Result<std::string> png = Texture::EncodePng(3, 2, pixels, "made");
    ASSERT_TRUE(png) << png.ErrorMessage();
    // The encoder returns its bytes in a string; the span only views them, so the string must
    // outlive the decode.
    auto texture = Texture::DecodePng(std::span(reinterpret_cast<const uint8_t *>(png->data()), png->size()), "made");
    ASSERT_TRUE(texture) << texture.ErrorMessage();
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixels(), pixels);
}

TEST(Texture, EncodeRefusesPixelsThatDoNotMatchTheSize) {
    // The first row passes 0 bytes for 0x2, which matches 0 * 2 * 4, so only the check on the size
    // itself can refuse it. In the others 2x2 needs 16 bytes and 1x1 needs 4.
    struct Case {
        const char *name;
        int width, height;
        size_t bytes;
        const char *expected;
    } cases[] = {
        {"no width", 0, 2, 0, "no pixels (0x2)"},
        {"negative height", 2, -1, 0, "no pixels (2x-1)"},
        {"too few bytes", 2, 2, 15, "15 bytes do not make 2x2 RGBA pixels"},
        {"too many bytes", 1, 1, 8, "8 bytes do not make 1x1 RGBA pixels"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::string> png = Texture::EncodePng(c.width, c.height, std::vector<uint8_t>(c.bytes, 9), "pic");
        ASSERT_FALSE(png);
        EXPECT_NE(png.ErrorMessage().find("Texture::EncodePng: 'pic': "), std::string::npos) << png.ErrorMessage();
        EXPECT_NE(png.ErrorMessage().find(c.expected), std::string::npos) << png.ErrorMessage();
    }
}

} // namespace
} // namespace hr
