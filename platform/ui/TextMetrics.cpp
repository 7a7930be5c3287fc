/*
 * Supplies text layout with the metrics installed in Services or a headless fallback, whose
 * results follow from code point count and font size alone.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/services/Services.h"
#include "platform/ui/Utf8.h"

namespace hr {

const TextMetrics &TextMetrics::Current() {
    if (const TextMetrics *installed = Services::Get().textMetrics)
        return *installed;
    static const HeadlessTextMetrics kHeadless; // immutable
    return kHeadless;
}

float HeadlessTextMetrics::LineWidth(std::string_view utf8, int fontSize) const {
    // "é" as one code point in two bytes at size 20 measures 10 units.
    return static_cast<float>(Utf8CodePointCount(utf8)) * kAdvancePerSize * static_cast<float>(fontSize);
}

float HeadlessTextMetrics::LineHeight(int fontSize) const { return kLineHeightPerSize * static_cast<float>(fontSize); }

} // namespace hr
