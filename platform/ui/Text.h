#pragma once
// Text: a string drawn in the node's rectangle, wrapped at word boundaries, with an optional
// best fit that picks the largest font size at which the whole text fits.
//
// Layout rules (the same for drawing, best fit and tests):
// - Lines break at "\n", and, with wrap on, before a word that would pass the rectangle's
//   width; a word wider than the rectangle on its own is broken between code points. Widths
//   and line heights come from the installed TextMetrics (headless: fixed advance per code
//   point), so a layout in a test is exact.
// - n lines are LineHeight x (1 + (n - 1) x lineSpacing) tall.
// - The text fits when every line is within the width and the lines are within the height.
// - Best fit tries every whole size from bestFitMaxSize down to bestFitMinSize and takes the
//   first that fits; when none does, bestFitMinSize is used (and the text overflows). Without
//   best fit, fontSize is used as it is.
// - A size below 1 lays out nothing.

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class TextMetrics;

struct TextLayout {
    int fontSize = 0; // the size the lines were laid out at
    std::vector<std::string> lines;
    std::vector<float> lineWidths; // canvas units, one per line
    float lineHeight = 0;          // baseline to baseline, line spacing included
    float height = 0;              // all the lines
    bool fits = true;

    // Lays `text` out at `fontSize` in a box of `box` units.
    static TextLayout Make(std::string_view text, int fontSize, glm::vec2 box, bool wrap, float lineSpacing,
                           const TextMetrics &metrics);
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 1.0f;
    bool wrap = true;

    // The layout as it would be drawn now, in the node's rectangle. Kept until an input changes.
    const TextLayout &Layout() const;
    // The size the text is drawn at: fontSize, or the size best fit picked.
    int ShownFontSize() const { return Layout().fontSize; }

private:
    struct Cache {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0;
        bool bestFit = false, wrap = true, valid = false;
        float lineSpacing = 0;
        glm::vec2 box{0.0f};
        const TextMetrics *metrics = nullptr;
        TextLayout layout;
    };
    mutable Cache cache_;
};

} // namespace hr
