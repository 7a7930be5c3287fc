#include "platform/desktop/Utf8.h"

#include "platform/ui/Utf8.h"

namespace hr {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    // The interface's walker decides where code points start, so lines measured by the
    // interface and glyphs drawn here always agree on what a character is.
    for (size_t i = 0, length = 0; (length = Utf8CodePointLength(text, i)) != 0; i += length) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (length == 1) {
            out.push_back(lead < 0x80 ? char32_t(lead) : kReplacement);
            continue;
        }
        char32_t c = lead & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        const bool valid = c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        out.push_back(valid ? c : kReplacement);
    }
    return out;
}

} // namespace hr
