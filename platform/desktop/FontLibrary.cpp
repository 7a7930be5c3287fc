/*
 * Opens fonts and turns characters into glyph boxes on shared texture pages. Glyph picks a bucket
 * and looks in the cache; on a miss Rasterise chooses a face, renders the character, trims it to
 * its ink and gets a spot from Place. Cached values stay at the bucket's size and are scaled on
 * each request. The metric methods use the same lazily opened faces, so merely measuring text can
 * open a font file.
 */
#include "platform/desktop/FontLibrary.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <epoxy/gl.h>

namespace hr {
namespace {

constexpr int kPageSize = 1024;
constexpr int kGutter = 1; // clear pixels between glyphs, so filtering never bleeds a neighbour in

} // namespace

Result<std::unique_ptr<FontLibrary>> FontLibrary::Open(std::vector<std::string> facePaths) {
    if (facePaths.empty())
        return MakeError("FontLibrary::Open: no font face given");
    if (!TTF_WasInit() && TTF_Init() != 0)
        return MakeError("FontLibrary::Open: SDL_ttf does not start: {}", TTF_GetError());
    std::unique_ptr<FontLibrary> library(new FontLibrary());
    // The loop below tries each face at bucket 0 only; the other buckets open when first asked
    // for.
    library->paths_ = std::move(facePaths);
    // The first face must open; the fallbacks may be missing on a machine (logged once here).
    for (size_t face = 0; face < library->paths_.size(); ++face)
        if (!library->Face(face, 0)) {
            if (face == 0)
                return MakeError("FontLibrary::Open: cannot open '{}': {}", library->paths_[0], TTF_GetError());
            Log::Warning("FontLibrary: cannot open the fallback face '{}': {}; its scripts draw as boxes",
                         library->paths_[face], TTF_GetError());
        }
    return library;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit, and the textures need the OpenGL context still
    // current. Null entries are faces that did not open.
    for (auto &[key, font] : faces_)
        if (font)
            TTF_CloseFont(font);
    for (Page &page : pages_)
        glDeleteTextures(1, &page.texture);
    if (TTF_WasInit())
        TTF_Quit();
}

size_t FontLibrary::BucketFor(float pixelSize) const {
    // The buckets ascend, so the first match is the smallest that is large enough: 20 gives 24. A
    // size of 200 matches none and takes 128, which is then scaled up.
    for (size_t i = 0; i < kBuckets.size(); ++i)
        if (float(kBuckets[i]) >= pixelSize)
            return i;
    return kBuckets.size() - 1;
}

TTF_Font *FontLibrary::Face(size_t face, size_t bucket) {
    const auto key = std::make_pair(face, bucket);
    auto it = faces_.find(key);
    if (it != faces_.end())
        return it->second;
    // SDL_ttf takes a point size, which at its default resolution equals pixels. Index 0 is the
    // first face within a collection file.
    TTF_Font *font = TTF_OpenFontIndex(paths_[face].c_str(), kBuckets[bucket], 0);
    if (font)
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    faces_.emplace(key, font); // a face that does not open stays null: tried once
    return font;
}

int FontLibrary::FaceFor(char32_t codepoint, size_t bucket) {
    for (size_t face = 0; face < paths_.size(); ++face)
        if (TTF_Font *font = Face(face, bucket); font && TTF_GlyphIsProvided32(font, codepoint))
            return int(face);
    return 0;
}

// Packs boxes in rows, left to right; a row is as high as its tallest box. Only the last page is
// tried, so space left on earlier pages is not used again.
bool FontLibrary::Place(int w, int h, Page *&page, int &x, int &y) {
    // Each side needs a gutter, so the largest box is 1022 pixels either way.
    if (w + 2 * kGutter > kPageSize || h + 2 * kGutter > kPageSize)
        return false;
    auto fits = [&](Page &p) {
        // With x at 1010, a box 20 wide would end at 1032, past 1024, so it starts a new row below
        // the tallest box of this one.
        if (p.x + w + 2 * kGutter > kPageSize) {
            p.x = 0;
            p.y += p.shelf;
            p.shelf = 0;
        }
        return p.y + h + 2 * kGutter <= kPageSize;
    };
    if (pages_.empty() || !fits(pages_.back())) {
        Page fresh;
        glGenTextures(1, &fresh.texture);
        glBindTexture(GL_TEXTURE_2D, fresh.texture);
        // Texels outside the glyphs must read as zero coverage, or filtering at a glyph's edge
        // would pick up undefined data.
        std::vector<uint8_t> clear(size_t(kPageSize) * kPageSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pages_.push_back(fresh);
    }
    // Points into the vector, so it holds only until the next page is added.
    page = &pages_.back();
    x = page->x + kGutter;
    y = page->y + kGutter;
    page->x += w + 2 * kGutter;
    page->shelf = std::max(page->shelf, h + 2 * kGutter);
    return true;
}

// Every early return still yields an entry that Glyph caches, with texture 0 and whatever advance
// was found by then.
FontLibrary::Cached FontLibrary::Rasterise(char32_t codepoint, size_t bucket) {
    Cached out;
    out.face = FaceFor(codepoint, bucket);
    TTF_Font *font = Face(size_t(out.face), bucket);
    if (!font)
        return out;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
        out.glyph.advance = float(advance);
    SDL_Surface *rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return out; // a space or a control character: it only advances
    // RGBA32 puts the bytes in R, G, B, A order on any machine, so alpha, the coverage, is at
    // offset 3.
    SDL_Surface *rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return out;
    // The rendered cell spans the line from the ascent down; keep only the inked box.
    const auto *pixels = static_cast<const uint8_t *>(rgba->pixels);
    // The box starts inside out, so a cell without ink keeps x1 below x0 and takes no room on a
    // page.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (pixels[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3] > 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    Page *page = nullptr;
    int px = 0, py = 0;
    // Both ends are inclusive: ink in columns 3 to 9 is 7 wide.
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (x1 >= x0 && Place(w, h, page, px, py)) {
        std::vector<uint8_t> coverage(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                coverage[size_t(y) * size_t(w) + size_t(x)] =
                    pixels[size_t(y0 + y) * size_t(rgba->pitch) + size_t(x0 + x) * 4 + 3];
        glBindTexture(GL_TEXTURE_2D, page->texture);
        // Rows are tightly packed bytes; with the default alignment of 4, a glyph 7 wide would be
        // read as 8 bytes a row and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, px, py, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        out.glyph.texture = page->texture;
        out.glyph.uv = glm::vec4(float(px), float(py), float(px + w), float(py + h)) / float(kPageSize);
        out.glyph.size = glm::vec2(float(w), float(h));
        // The cell's top row lies at the ascent, so with an ascent of 30 and ink from row 8 the
        // box's top is 22 above the baseline.
        out.glyph.offset = glm::vec2(float(x0), float(TTF_FontAscent(font) - y0));
    }
    SDL_FreeSurface(rgba);
    return out;
}

GlyphInfo FontLibrary::Glyph(char32_t codepoint, float pixelSize) {
    const size_t bucket = BucketFor(pixelSize);
    const auto key = std::make_pair(bucket, codepoint);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end())
        it = glyphs_.emplace(key, Rasterise(codepoint, bucket)).first;
    // Scales a copy, so the cache keeps the bucket's values. At 18 pixels the bucket is 24 and the
    // scale 0.75, so an advance of 12 becomes 9.
    GlyphInfo glyph = it->second.glyph;
    const float scale = pixelSize / float(kBuckets[bucket]);
    glyph.size *= scale;
    glyph.offset *= scale;
    glyph.advance *= scale;
    return glyph;
}

float FontLibrary::Ascent(float pixelSize) {
    const size_t bucket = BucketFor(pixelSize);
    TTF_Font *font = Face(0, bucket);
    // Uses the first face even when the text draws from a fallback, so the value depends on the
    // size alone. Without a font it estimates from the size.
    return font ? float(TTF_FontAscent(font)) * pixelSize / float(kBuckets[bucket]) : pixelSize * 0.8f;
}

float FontLibrary::Descent(float pixelSize) {
    const size_t bucket = BucketFor(pixelSize);
    TTF_Font *font = Face(0, bucket);
    // SDL_ttf gives the descent as negative below the baseline, so the sign is turned.
    return font ? float(-TTF_FontDescent(font)) * pixelSize / float(kBuckets[bucket]) : pixelSize * 0.2f;
}

float FontLibrary::LineHeight(float pixelSize) {
    const size_t bucket = BucketFor(pixelSize);
    TTF_Font *font = Face(0, bucket);
    return font ? float(TTF_FontLineSkip(font)) * pixelSize / float(kBuckets[bucket]) : pixelSize * 1.2f;
}

float FontLibrary::Kerning(char32_t left, char32_t right, float pixelSize) {
    const size_t bucket = BucketFor(pixelSize);
    const int face = FaceFor(left, bucket);
    // Kerning is looked up within one font, so a pair split between faces has none.
    if (face != FaceFor(right, bucket))
        return 0;
    TTF_Font *font = Face(size_t(face), bucket);
    if (!font)
        return 0;
    return float(TTF_GetFontKerningSizeGlyphs32(font, left, right)) * pixelSize / float(kBuckets[bucket]);
}

} // namespace hr
