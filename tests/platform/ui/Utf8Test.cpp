/*
 * Runs a table of byte strings through Utf8Decode and checks that Utf8CodePointCount agrees with
 * the length of each result.
 */
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

TEST(Utf8, DecodesEveryLengthAndReplacesWhatIsNotACharacter) {
    struct Case {
        const char *name;
        // Some literals are split after an escape, since a following "b" or "a" would be read as
        // another hex digit of it.
        std::string text;
        // A sequence cut short gives one U+FFFD per byte (E4 BD gives two), a complete surrogate
        // just one.
        std::u32string expected;
    } cases[] = {
        {"ascii", "Go!", U"Go!"},
        {"two bytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"three bytes", "\xE4\xBD\xA0\xE5\xA5\xBD", U"\u4F60\u597D"},
        {"four bytes", "\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"cut short at the end", "a\xE4\xBD", U"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past the last code point", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"lead without continuation",
         "\xE4"
         "ab",
         U"\uFFFDab"},
        {"empty", "", U""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Decode(c.text), c.expected);
        // Layout counts the same characters that drawing shows, bad bytes included.
        EXPECT_EQ(Utf8CodePointCount(c.text), c.expected.size());
    }
}

} // namespace
} // namespace hr
