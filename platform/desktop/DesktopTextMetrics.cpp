/*
 * Measures text at the pixel size it is drawn at, then divides by the same scale to answer in
 * canvas units.
 */
#include "platform/desktop/DesktopTextMetrics.h"

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/GlyphLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace hr {

float DesktopTextMetrics::PixelsPerCanvasUnit() {
    // The floor keeps the scale above 0 when the screen's height is 0, because LineWidth and
    // LineHeight divide by it.
    return std::max(1e-3f, float(Screen::Current().Height()) / Canvas::kDesignHeight);
}

float DesktopTextMetrics::LineWidth(std::string_view utf8, int fontSize) const {
    if (fontSize < 1 || utf8.empty())
        return 0;
    const float scale = PixelsPerCanvasUnit();
    const GlyphLines lines = GlyphLayout::Layout(fonts_, utf8, float(fontSize) * scale);
    float widest = 0;
    // Text that lays out as several lines is as wide as its widest one.
    for (float advance : lines.lineAdvances)
        widest = std::max(widest, advance);
    return widest / scale;
}

float DesktopTextMetrics::LineHeight(int fontSize) const {
    if (fontSize < 1)
        return 0;
    const float scale = PixelsPerCanvasUnit();
    return fonts_.LineHeight(float(fontSize) * scale) / scale;
}

} // namespace hr
