/*
 * Decodes UTF-8 one code point at a time. Utf8DecodeAt makes every decision, and the other
 * functions step by the length it returns, so they agree on where characters begin. Inside the
 * text that length is at least 1, which is what ends their loops.
 */
#include "platform/ui/Utf8.h"

namespace hr {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0u) == 0x80u; }

// How many bytes the lead byte announces: 1 for ASCII and for a byte that leads nothing.
size_t AnnouncedLength(unsigned char lead) {
    if (lead >= 0xF0u)
        return lead <= 0xF4u ? 4 : 1;
    if (lead >= 0xE0u)
        return 3;
    // 0xC0 and 0xC1 could only begin overlong forms, so they count as single bytes, like stray
    // continuation bytes.
    if (lead >= 0xC2u)
        return 2;
    return 1;
}

} // namespace

Utf8CodePoint Utf8DecodeAt(std::string_view text, size_t index) {
    if (index >= text.size())
        return {};
    const auto lead = static_cast<unsigned char>(text[index]);
    const size_t length = AnnouncedLength(lead);
    const Utf8CodePoint alone{lead < 0x80u ? char32_t(lead) : kReplacement, 1};
    if (length == 1 || index + length > text.size())
        return alone;
    // Keeps the lead byte's payload bits; each continuation byte adds six more. For C3 A9: 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = lead & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[index + k]);
        // Only the lead byte is consumed, so a valid character after a broken sequence is not
        // swallowed.
        if (!IsContinuation(b))
            return alone;
        c = (c << 6) | (b & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    const bool valid = c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    return {valid ? c : kReplacement, length};
}

size_t Utf8CodePointLength(std::string_view text, size_t index) { return Utf8DecodeAt(text, index).length; }

size_t Utf8CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0, length = 0; (length = Utf8CodePointLength(text, i)) != 0; i += length)
        ++count;
    return count;
}

std::u32string Utf8Decode(std::string_view text) {
    std::u32string out;
    // There are never more code points than bytes, so this reserve is enough.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Utf8CodePoint c = Utf8DecodeAt(text, i);
        out.push_back(c.value);
        i += c.length;
    }
    return out;
}

} // namespace hr
