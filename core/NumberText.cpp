/*
 * Converts between numbers and text with std::from_chars and std::to_chars, which ignore the
 * locale; the public functions pick the number type for two shared templates.
 */
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A carriage return is dropped at the end, so the last field of a CR LF line still parses.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

template <class T> std::optional<T> ParseWhole(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus, so "+5" must lose it to give 5.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" yields 12 without an error but stops at the x, while an integer
    // too large for its type reports an error.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // std::from_chars accepts "inf" and "nan" as floating-point text, so they are turned away
        // here.
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

template <class T> std::string FormatShortest(T value) {
    // Fixed notation, shortest digits that read back the same: stored times stay readable
    // ("1800000000.5", not "1.8000000005e+09") and whole amounts have no decimal part.
    char buffer[400]; // the longest fixed double (1.8e308) has 309 digits
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

} // namespace

std::optional<int> NumberText::ParseInt(std::string_view text) { return ParseWhole<int>(text); }
std::optional<float> NumberText::ParseFloat(std::string_view text) { return ParseWhole<float>(text); }
std::optional<double> NumberText::ParseDouble(std::string_view text) { return ParseWhole<double>(text); }
std::string NumberText::Format(float value) { return FormatShortest(value); }
std::string NumberText::Format(double value) { return FormatShortest(value); }
