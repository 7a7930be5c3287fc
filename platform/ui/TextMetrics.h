#pragma once
// TextMetrics: how wide a run of text is and how far apart its lines are, at a font size, in
// the units the text is laid out in (canvas units). Text layout and best fit ask the installed
// metrics (Services::Get().textMetrics): the desktop back end supplies the real font's; with
// none installed the headless metrics are used, so layout in tests is exact and the same on
// every machine.

#include <string_view>

namespace hr {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    // The installed metrics, or the headless ones.
    static const TextMetrics &Current();

    // Width of `utf8` set on one line at `fontSize` (no line breaks are looked at).
    virtual float LineWidth(std::string_view utf8, int fontSize) const = 0;
    // Distance from one line's baseline to the next at `fontSize`, before the text's own line
    // spacing is applied.
    virtual float LineHeight(int fontSize) const = 0;
};

// Every code point advances by the same fraction of the font size; a line is one font size
// tall. Deterministic, and easy to reason about in a test: "ABCD" at size 20 is 40 units wide.
class HeadlessTextMetrics : public TextMetrics {
public:
    static constexpr float kAdvancePerSize = 0.5f;
    static constexpr float kLineHeightPerSize = 1.0f;

    float LineWidth(std::string_view utf8, int fontSize) const override;
    float LineHeight(int fontSize) const override;
};

} // namespace hr
