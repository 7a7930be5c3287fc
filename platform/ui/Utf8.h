#pragma once
// UTF-8 walking for text layout: code points are counted and text is cut only between them.
// Bytes that do not form valid UTF-8 are each taken as one code point, so malformed text is laid
// out (as replacement glyphs) rather than dropped or read past its end.

#include <cstddef>
#include <string_view>

namespace hr {

// The byte length of the code point that starts at `text[index]` (1 to 4, never past the end);
// 0 at or after the end.
size_t Utf8CodePointLength(std::string_view text, size_t index);
// The number of code points in `text`.
size_t Utf8CodePointCount(std::string_view text);

} // namespace hr
