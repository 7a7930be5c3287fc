#pragma once
// Numbers as text, the same on every machine: nothing here reads the locale, so "1.5" is
// written and read as "1.5" whatever language the player's system uses.
//
// Formatting: FormatShortest gives the shortest text that reads back to the very same value
// (0.1f -> "0.1", 1e21 -> "1e+21"); FormatSignificant rounds to a number of significant digits
// with trailing zeros dropped (FormatSignificant(2.0 / 3.0, 7) -> "0.6666667").
// Parsing: the whole text must be the number, after optional spaces, tabs, CR or LF around it and
// one optional leading '+'. Anything else (empty, "12x", "1,5", out of range) is an error that
// quotes the text.

#include "platform/engine/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hr {

[[nodiscard]] std::string FormatShortest(float value);
[[nodiscard]] std::string FormatShortest(double value);
// The shortest digits that read back to the same value, always positional (never an exponent):
// 100000.0f -> "100000", 0.99f -> "0.99", 1800000000.5 -> "1800000000.5". For stored values a
// person reads (times, prices), where "1e+05" would be correct but opaque.
[[nodiscard]] std::string FormatDecimal(float value);
[[nodiscard]] std::string FormatDecimal(double value);
// digits: 1 to 17 (clamped).
[[nodiscard]] std::string FormatSignificant(double value, int digits);

// a + b held inside the int range: a sum past the largest int is the largest, below the
// smallest the smallest (balances and counters never wrap round).
[[nodiscard]] constexpr int AddSaturating(int a, int b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
}

[[nodiscard]] Result<int> ParseInt(std::string_view text);
[[nodiscard]] Result<int64_t> ParseInt64(std::string_view text);
// Accepts decimal and exponent forms and "inf"/"nan" (any case).
[[nodiscard]] Result<float> ParseFloat(std::string_view text);
[[nodiscard]] Result<double> ParseDouble(std::string_view text);

} // namespace hr
