#pragma once
// UTF-8 decoding for text: layout counts code points and cuts text only between them, and drawing
// turns the same code points into characters, so a line measured here and the glyphs drawn for it
// always agree on what a character is.
//
// Bytes that do not form valid UTF-8 are each taken as one code point, so malformed text is laid
// out (as replacement glyphs) rather than dropped or read past its end. A code point taken that
// way that is not ASCII, and an overlong form, a surrogate or a value past U+10FFFF (which are
// taken whole), decode to U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace hr {

struct Utf8CodePoint {
    char32_t value = 0;
    size_t length = 0; // bytes, 1 to 4; 0 at or after the end
};

// The code point that starts at `text[index]`, never read past the end.
Utf8CodePoint Utf8DecodeAt(std::string_view text, size_t index);
// The byte length of the code point that starts at `text[index]` (1 to 4); 0 at or after the end.
size_t Utf8CodePointLength(std::string_view text, size_t index);
// The number of code points in `text`.
size_t Utf8CodePointCount(std::string_view text);
// Every code point of `text`, one character each.
std::u32string Utf8Decode(std::string_view text);

} // namespace hr
