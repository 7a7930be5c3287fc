#pragma once
// Utf8: the characters of a UTF-8 text, for drawing. Code points are cut where the interface's
// walker (platform/ui/Utf8.h) cuts them; a byte it takes alone that is not ASCII, an overlong
// form, a surrogate or a value past U+10FFFF draws as U+FFFD.

#include <string>
#include <string_view>

namespace hr {

class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
};

} // namespace hr
