/*
 * Turns numbers into text and back with std::to_chars and std::from_chars, which ignore the
 * locale. The public functions choose a type and a form; the templates do the work. Formatting
 * gives an empty string if the buffer is too small, while parsing reports failures as errors.
 */
#include "platform/services/Numbers.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace hr {
namespace {

// Large enough for any double in any of the forms used here ("-2.2250738585072014e-308").
constexpr int kBufferSize = 64;

template <class T> std::string ToChars(T value) {
    char buffer[kBufferSize];
    auto [end, ec] = std::to_chars(buffer, buffer + kBufferSize, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class T> Result<T> FromChars(std::string_view text, const char *what) {
    std::string_view number = Trim(text);
    // from_chars refuses a leading '+', which hand-written data files use.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-' && number[1] != '+')
        number.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops at the first character it can't use, so `end` short of the text's end means
    // leftovers: "12x", or "1.5" read as an int. Checked before the range, so a too-long number
    // with a trailing letter is called malformed.
    if (number.empty() || ec == std::errc::invalid_argument || end != number.data() + number.size())
        return MakeError("'{}' is not {}", text, what);
    if (ec == std::errc::result_out_of_range)
        return MakeError("'{}' is out of range for {}", text, what);
    return value;
}

// Small values need the room too: 5e-324 takes 326 characters, far more than kBufferSize.
template <class T> std::string ToFixedChars(T value) {
    char buffer[400]; // the longest positional double (1.8e308) has 309 digits
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

std::string FormatShortest(float value) { return ToChars(value); }

std::string FormatShortest(double value) { return ToChars(value); }

std::string FormatDecimal(float value) { return ToFixedChars(value); }

std::string FormatDecimal(double value) { return ToFixedChars(value); }

// The general form turns to an exponent when the digits don't reach the units: 1234567.0 with 3
// digits gives "1.23e+06".
std::string FormatSignificant(double value, int digits) {
    char buffer[kBufferSize];
    auto [end, ec] =
        std::to_chars(buffer, buffer + kBufferSize, value, std::chars_format::general, std::clamp(digits, 1, 17));
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

Result<int> ParseInt(std::string_view text) { return FromChars<int>(text, "a whole number"); }

Result<int64_t> ParseInt64(std::string_view text) { return FromChars<int64_t>(text, "a whole number"); }

Result<float> ParseFloat(std::string_view text) { return FromChars<float>(text, "a number"); }

Result<double> ParseDouble(std::string_view text) { return FromChars<double>(text, "a number"); }

} // namespace hr
