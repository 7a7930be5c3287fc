#pragma once
// GlyphLayout: a text broken into lines and placed glyph by glyph, in pixels with y up and the
// origin at the top-left of the first line's box. Lines break at "\n", and, when a width is
// given, before a word that would pass it (a word longer than the width breaks between
// characters; Chinese and Japanese text breaks between any two characters). Invalid UTF-8 draws
// U+FFFD for each broken byte.

#include "platform/desktop/FontLibrary.h"

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace hr {

struct PlacedGlyph {
    GlyphInfo glyph;
    glm::vec2 topLeft{0.0f}; // pixels, y up from the layout's top (so usually negative)
    int line = 0;
};

struct GlyphLines {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;   // pixels, one per line, trailing spaces left out
    std::vector<float> lineAdvances; // pixels, one per line: where the pen stops, spaces included
    float lineHeight = 0;            // pixels from one baseline to the next
    float ascent = 0;
    float descent = 0;
    // The box of all lines: the widest line by the lines' total height.
    glm::vec2 Size() const;
};

class GlyphLayout {
public:
    // maxWidth <= 0: no wrapping. lineSpacing multiplies the face's line height.
    static GlyphLines Layout(FontLibrary &fonts, std::string_view utf8, float pixelSize, float maxWidth = 0,
                             float lineSpacing = 1.0f);
};

} // namespace hr
