/*
 * Decodes UTF-8 and lays it out in two passes per line. The outer loop takes one paragraph at a
 * time, the inner one measures how many characters fit, and placeLine then puts that run's glyphs
 * on the next baseline and records its widths. Both passes add the same advances and kerning, so
 * the measured and placed widths agree. Size later derives the box from the recorded lines.
 */
#include "platform/desktop/GlyphLayout.h"

#include "platform/ui/Utf8.h"

#include <algorithm>

namespace hr {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces between words may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

} // namespace

glm::vec2 GlyphLines::Size() const {
    float width = 0;
    for (float w : lineWidths)
        width = std::max(width, w);
    // Only the gaps between baselines use the line height: two lines with height 20, ascent 15 and
    // descent 5 give 20 + 15 + 5 = 40.
    const float lines = float(std::max<size_t>(1, lineWidths.size()));
    return {width, lineHeight * (lines - 1.0f) + ascent + descent};
}

GlyphLines GlyphLayout::Layout(FontLibrary &fonts, std::string_view utf8, float pixelSize, float maxWidth,
                               float lineSpacing) {
    GlyphLines out;
    out.ascent = fonts.Ascent(pixelSize);
    out.descent = fonts.Descent(pixelSize);
    out.lineHeight = fonts.LineHeight(pixelSize) * lineSpacing;
    const std::u32string text = Utf8Decode(utf8);

    // Places text[from, to) as line `line`; returns its width (trailing spaces not counted).
    auto placeLine = [&](size_t from, size_t to) {
        const int line = int(out.lineWidths.size());
        const float baseline = -out.ascent - float(line) * out.lineHeight;
        float pen = 0, width = 0;
        for (size_t i = from; i < to; ++i) {
            if (i > from)
                pen += fonts.Kerning(text[i - 1], text[i], pixelSize);
            const GlyphInfo glyph = fonts.Glyph(text[i], pixelSize);
            // A glyph without a texture places nothing but still moves the pen.
            if (glyph.texture)
                out.glyphs.push_back(
                    PlacedGlyph{glyph, glm::vec2(pen + glyph.offset.x, baseline + glyph.offset.y), line});
            pen += glyph.advance;
            if (!IsSpace(text[i]))
                width = pen;
        }
        out.lineWidths.push_back(width);
        out.lineAdvances.push_back(pen);
    };

    size_t start = 0;
    // The <= gives empty text one empty line, and "a\n" a second, empty one.
    while (start <= text.size()) {
        size_t paragraphEnd = text.find(U'\n', start);
        if (paragraphEnd == std::u32string::npos)
            paragraphEnd = text.size();
        size_t from = start;
        do {
            // The longest run from `from` that fits, ending at a break opportunity.
            size_t end = paragraphEnd, lastBreak = from;
            float pen = 0;
            for (size_t i = from; i < paragraphEnd; ++i) {
                const char32_t c = text[i];
                // Set before the width test, so this character can itself move to the next line.
                if (BreaksAnywhere(c) && i > from)
                    lastBreak = i;
                const float advance =
                    fonts.Glyph(c, pixelSize).advance + (i > from ? fonts.Kerning(text[i - 1], c, pixelSize) : 0.0f);
                // Spaces may hang past the width. With advances of 10, no kerning and a width of
                // 35, "ab cd" reaches 30 after the space; "c" would make 40, so the line ends
                // after the space, at index 3. Requiring i > from leaves at least one character on
                // each line, so the loop advances even when a single glyph is too wide.
                if (maxWidth > 0 && !IsSpace(c) && i > from && pen + advance > maxWidth) {
                    end = lastBreak > from ? lastBreak : i;
                    break;
                }
                pen += advance;
                if (IsSpace(c) || BreaksAnywhere(c))
                    lastBreak = i + 1;
            }
            placeLine(from, end);
            from = end;
            while (from < paragraphEnd && IsSpace(text[from])) // a wrapped line starts at its word
                ++from;
        } while (from < paragraphEnd);
        start = paragraphEnd + 1;
    }
    return out;
}

} // namespace hr
