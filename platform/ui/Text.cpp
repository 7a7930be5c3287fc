#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"

#include <algorithm>

namespace hr {
namespace {

// Room for rounding in the fit test: a line that is exactly as wide as its box fits.
constexpr float kFitSlack = 1e-3f;

struct LineBreaker {
    const TextMetrics &metrics;
    int size;
    float width;
    bool wrap;
    std::vector<std::string> &out;

    float Width(std::string_view s) const { return metrics.LineWidth(s, size); }

    // Cuts a word that is wider than the box on its own between code points; returns the rest,
    // which starts the next line.
    std::string BreakLongWord(std::string_view word) {
        std::string rest(word);
        while (Width(rest) > width + kFitSlack) {
            size_t cut = 0;
            for (size_t next = Utf8CodePointLength(rest, 0); next != 0;) {
                if (Width(std::string_view(rest).substr(0, cut + next)) > width + kFitSlack)
                    break;
                cut += next;
                next = Utf8CodePointLength(rest, cut);
            }
            if (cut == 0) // not even one code point fits: it stands alone and overflows
                cut = Utf8CodePointLength(rest, 0);
            if (cut >= rest.size())
                break;
            out.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
        }
        return rest;
    }

    void Paragraph(std::string_view paragraph) {
        if (!wrap) {
            out.emplace_back(paragraph);
            return;
        }
        std::string line;
        bool lineStarted = false;
        size_t start = 0;
        while (true) {
            const size_t space = paragraph.find(' ', start);
            const std::string_view word =
                paragraph.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
            std::string candidate = lineStarted ? line + " " + std::string(word) : std::string(word);
            if (!lineStarted || Width(candidate) <= width + kFitSlack) {
                line = std::move(candidate);
            } else {
                out.push_back(line);
                line = std::string(word);
            }
            lineStarted = true;
            if (Width(line) > width + kFitSlack)
                line = BreakLongWord(line);
            if (space == std::string_view::npos)
                break;
            start = space + 1;
        }
        out.push_back(line);
    }
};

} // namespace

TextLayout TextLayout::Make(std::string_view text, int fontSize, glm::vec2 box, bool wrap, float lineSpacing,
                            const TextMetrics &metrics) {
    TextLayout layout;
    layout.fontSize = fontSize;
    if (fontSize < 1 || text.empty())
        return layout;
    LineBreaker breaker{metrics, fontSize, box.x, wrap, layout.lines};
    size_t start = 0;
    while (true) {
        const size_t newline = text.find('\n', start);
        breaker.Paragraph(
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start));
        if (newline == std::string_view::npos)
            break;
        start = newline + 1;
    }
    const float single = metrics.LineHeight(fontSize);
    layout.lineHeight = single * lineSpacing;
    const auto count = static_cast<float>(layout.lines.size());
    layout.height = single * (1.0f + (count - 1.0f) * lineSpacing);
    for (const std::string &line : layout.lines) {
        const float width = metrics.LineWidth(line, fontSize);
        layout.lineWidths.push_back(width);
        if (width > box.x + kFitSlack)
            layout.fits = false;
    }
    if (layout.height > box.y + kFitSlack)
        layout.fits = false;
    return layout;
}

const TextLayout &Text::Layout() const {
    const glm::vec2 box = Rect().Size();
    const TextMetrics &metrics = TextMetrics::Current();
    Cache &c = cache_;
    if (c.valid && c.text == text && c.fontSize == fontSize && c.bestFit == bestFit && c.minSize == bestFitMinSize &&
        c.maxSize == bestFitMaxSize && c.wrap == wrap && c.lineSpacing == lineSpacing && c.box == box &&
        c.metrics == &metrics)
        return c.layout;
    c = Cache{text, fontSize, bestFitMinSize, bestFitMaxSize, bestFit, wrap, true, lineSpacing, box, &metrics, {}};
    if (!bestFit) {
        c.layout = TextLayout::Make(text, fontSize, box, wrap, lineSpacing, metrics);
        return c.layout;
    }
    const int smallest = std::max(1, bestFitMinSize);
    const int largest = std::max(smallest, bestFitMaxSize);
    for (int size = largest; size >= smallest; --size) {
        TextLayout tried = TextLayout::Make(text, size, box, wrap, lineSpacing, metrics);
        if (tried.fits || size == smallest) {
            c.layout = std::move(tried);
            break;
        }
    }
    return c.layout;
}

} // namespace hr
