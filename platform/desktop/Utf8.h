#pragma once
// Utf8: the texts of the game are UTF-8; the text drawing works on characters.

#include <string>
#include <string_view>

namespace hr {

class Utf8 {
public:
    // The characters of `text`. Each byte that does not start a valid sequence (a stray
    // continuation byte, a sequence cut short, an overlong form, a surrogate, a value past
    // U+10FFFF) gives one U+FFFD, and decoding goes on at the next byte.
    static std::u32string Decode(std::string_view text);
};

} // namespace hr
