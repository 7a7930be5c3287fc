/*
 * Turns a font file into antialiased words blended onto an Image. Open reads the whole file and
 * lets stb_truetype index it, and the resulting Lettering owns both the bytes and the index. Draw
 * measures the text, rasterises its glyphs into one temporary coverage map, then blends that map
 * over the picture, a widened copy for the outline before the letters themselves. Draw keeps no
 * state between calls.
 */
#include "tools/artmaker/Lettering.h"

#include "platform/services/Files.h"
#include "tools/artmaker/Image.h"

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <cmath>

// The font info holds a pointer into `bytes`, so the two live and die together. Because Font sits
// behind a unique_ptr, moving a Lettering hands over the pointer and leaves that address valid.
struct Lettering::Font {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
};

Lettering::Lettering(std::unique_ptr<Font> font) : font_(std::move(font)) {}
// Font is incomplete in the header, so the destructor and moves are defined here, where unique_ptr
// can see how to delete it.
Lettering::~Lettering() = default;
Lettering::Lettering(Lettering &&) noexcept = default;
Lettering &Lettering::operator=(Lettering &&) noexcept = default;

hr::Result<Lettering> Lettering::Open(const hr::Files &files, const std::string &fontPath) {
    hr::Result<std::vector<uint8_t>> bytes = files.ReadBytes(fontPath);
    if (!bytes)
        return hr::MakeError("Lettering::Open: {}", bytes.ErrorMessage());
    auto font = std::make_unique<Font>();
    font->bytes = std::move(*bytes);
    // The bytes must already be in their final place, since the info keeps pointing at them. Index
    // 0 picks the first font when the file is a collection.
    if (!stbtt_InitFont(&font->info, font->bytes.data(), stbtt_GetFontOffsetForIndex(font->bytes.data(), 0)))
        return hr::MakeError("Lettering::Open: '{}' is not a TrueType font the reader understands", fontPath);
    return Lettering(std::move(font));
}

void Lettering::Draw(Image &image, std::string_view text, glm::vec2 centre, float height, Color color, float outline,
                     Color outlineColor) const {
    const stbtt_fontinfo &info = font_->info;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
    // Font units to pixels, measured on a capital H: a box 1400 units tall drawn at height 70
    // gives 0.05. The floor of 1 prevents division by zero when the H has no outline.
    const float scale = height / float(std::max(1, y1 - y0));

    // One coverage map of the whole word, then laid over the image (outline first).
    int width = 0;
    std::vector<int> advances;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
        int kern = i + 1 < text.size() ? stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]) : 0;
        // Advances are rounded one by one and reused for the pen below, so the measured width and
        // the placed glyphs agree exactly.
        advances.push_back(int(std::lround(float(advance + kern) * scale)));
        width += advances.back();
    }
    const int pad = int(std::ceil(outline)) + 2;
    const int mapW = width + 2 * pad, mapH = int(std::ceil(height * 1.6f)) + 2 * pad;
    std::vector<uint8_t> map(size_t(mapW) * size_t(mapH), 0);
    // The map has 1.25 heights above the baseline and about 0.35 below it for descenders, plus the
    // padding.
    const int baseline = pad + int(std::ceil(height * 1.25f));
    int pen = pad;
    for (size_t i = 0; i < text.size(); ++i) {
        int gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
        stbtt_GetCodepointBitmapBox(&info, text[i], scale, scale, &gx0, &gy0, &gx1, &gy1);
        const int gw = gx1 - gx0, gh = gy1 - gy0;
        // A space has an empty box: nothing is rasterised, but the pen still moves on.
        if (gw > 0 && gh > 0) {
            std::vector<uint8_t> glyph(size_t(gw) * size_t(gh));
            stbtt_MakeCodepointBitmap(&info, glyph.data(), gw, gh, gw, scale, scale, text[i]);
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    const int mx = pen + gx0 + x, my = baseline + gy0 + y;
                    if (mx >= 0 && my >= 0 && mx < mapW && my < mapH) {
                        uint8_t &m = map[size_t(my) * size_t(mapW) + size_t(mx)];
                        // Boxes of neighbouring glyphs can overlap after kerning; taking the
                        // maximum stops an empty corner from erasing the letter before it.
                        m = std::max(m, glyph[size_t(y) * size_t(gw) + size_t(x)]);
                    }
                }
        }
        pen += advances[i];
    }
    // The cap height is centred: the map's letters sit between baseline - height and baseline.
    const int left = int(std::lround(centre.x - float(mapW) * 0.5f));
    // With height 40, no outline and centre.y 100, the baseline is map row 52 and top is 68, so
    // capitals span rows 80 to 120.
    const int top = int(std::lround(centre.y - (float(baseline) - height * 0.5f)));
    auto coverage = [&](int x, int y) {
        return x < 0 || y < 0 || x >= mapW || y >= mapH ? 0.0f
                                                        : float(map[size_t(y) * size_t(mapW) + size_t(x)]) / 255.0f;
    };
    if (outline > 0) {
        // Each outline pixel takes the strongest coverage within a disc of radius `outline`. At
        // 2.5 the search reaches 3 pixels, accepting offset (2, 1) but not (2, 2) or (3, 0). The
        // scan runs past the map's edges, where coverage reads as 0.
        const int r = int(std::ceil(outline));
        for (int y = -r; y < mapH + r; ++y)
            for (int x = -r; x < mapW + r; ++x) {
                float best = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        if (float(dx * dx + dy * dy) <= outline * outline)
                            best = std::max(best, coverage(x + dx, y + dy));
                if (best > 0)
                    image.Blend(left + x, top + y, outlineColor, best);
            }
    }
    for (int y = 0; y < mapH; ++y)
        for (int x = 0; x < mapW; ++x)
            if (float c = coverage(x, y); c > 0)
                image.Blend(left + x, top + y, color, c);
}
