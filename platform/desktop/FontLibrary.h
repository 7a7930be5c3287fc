#pragma once
// FontLibrary: the fonts every interface language draws with, through SDL_ttf, and the glyphs
// they make, packed into OpenGL textures on first use.
//
// Rules:
// - Faces are tried in order for each character: DejaVu Sans (Latin, Cyrillic, Greek, ...), then
//   WenQuanYi Micro Hei (Chinese, Japanese, Korean); a character no face has draws as the first
//   face's "missing" box. So a text mixing scripts draws every glyph it can.
// - Glyphs are rasterised at a few fixed pixel sizes (the bucket at or just above the size asked
//   for, at most the largest) and drawn scaled, so any size costs one atlas entry per bucket.
// - Metrics are pixels at the size asked for, y up: a glyph's box runs from its offset (the top
//   left corner, relative to the pen on the baseline) down by its size.
// - Glyph textures hold coverage in their red channel; their V runs down (row 0 at v = 0).
// - Made and used only while the OpenGL context is current.

#include "platform/engine/Result.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace hr {

struct GlyphInfo {
    unsigned texture = 0;   // 0: nothing to draw (a space)
    glm::vec4 uv{0.0f};     // u0, v0 (top), u1, v1 (bottom)
    glm::vec2 size{0.0f};   // pixels
    glm::vec2 offset{0.0f}; // pen to the box's top-left corner, pixels, y up
    float advance = 0;      // pixels
};

class FontLibrary {
public:
    static constexpr const char *kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char *kCjkFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Opens the faces in fallback order; fails when the first cannot be opened (the others are
    // logged and skipped).
    [[nodiscard]] static Result<std::unique_ptr<FontLibrary>> Open(std::vector<std::string> facePaths = {kLatinFace,
                                                                                                         kCjkFace});
    ~FontLibrary();
    FontLibrary(const FontLibrary &) = delete;
    FontLibrary &operator=(const FontLibrary &) = delete;

    // The glyph of `codepoint` for text `pixelSize` pixels high (the font's em size).
    GlyphInfo Glyph(char32_t codepoint, float pixelSize);
    float Ascent(float pixelSize);
    float Descent(float pixelSize); // positive, below the baseline
    float LineHeight(float pixelSize);
    // Extra advance between two characters drawn from the same face (usually negative).
    float Kerning(char32_t left, char32_t right, float pixelSize);

private:
    static constexpr std::array<int, 8> kBuckets = {12, 16, 24, 32, 48, 64, 96, 128};
    struct Page {
        unsigned texture = 0;
        int x = 0, y = 0, shelf = 0;
    };
    struct Cached {
        GlyphInfo glyph; // at the bucket's size
        int face = 0;
    };

    FontLibrary() = default;
    size_t BucketFor(float pixelSize) const;
    TTF_Font *Face(size_t face, size_t bucket);
    // Index of the first face that has the character; 0 when none has.
    int FaceFor(char32_t codepoint, size_t bucket);
    Cached Rasterise(char32_t codepoint, size_t bucket);
    // Room for a w x h box in the pages; false when a glyph is larger than a page.
    bool Place(int w, int h, Page *&page, int &x, int &y);

    std::vector<std::string> paths_;
    std::map<std::pair<size_t, size_t>, TTF_Font *> faces_; // (face, bucket) -> font
    std::map<std::pair<size_t, char32_t>, Cached> glyphs_;  // (bucket, codepoint)
    std::vector<Page> pages_;
};

} // namespace hr
