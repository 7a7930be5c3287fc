#include "platform/ui/Utf8.h"

namespace hr {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0u) == 0x80u; }

} // namespace

size_t Utf8CodePointLength(std::string_view text, size_t index) {
    if (index >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[index]);
    size_t length = 1;
    if (lead >= 0xF0u && lead <= 0xF4u)
        length = 4;
    else if (lead >= 0xE0u)
        length = lead <= 0xEFu ? 3 : 1;
    else if (lead >= 0xC2u)
        length = 2;
    if (index + length > text.size())
        return 1;
    for (size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[index + i])))
            return 1;
    return length;
}

size_t Utf8CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += Utf8CodePointLength(text, i))
        ++count;
    return count;
}

} // namespace hr
