#pragma once
// DesktopTextMetrics: the interface's text metrics from the fonts the desktop draws with, so best
// fit and wrapping see the widths the player sees. A size in canvas units is measured at the
// pixel size it is drawn at on this screen (glyphs are hinted per size), then given back in
// canvas units.

#include "platform/ui/TextMetrics.h"

namespace hr {

class FontLibrary;

class DesktopTextMetrics final : public TextMetrics {
public:
    explicit DesktopTextMetrics(FontLibrary &fonts) : fonts_(fonts) {}

    // The pen's advance over the whole line, spaces included.
    float LineWidth(std::string_view utf8, int fontSize) const override;
    float LineHeight(int fontSize) const override;

    // Screen pixels per canvas unit now (Canvas::ScaleFactor's rule).
    static float PixelsPerCanvasUnit();

private:
    FontLibrary &fonts_; // borrowed; the renderer owns it
};

} // namespace hr
