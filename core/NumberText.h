#pragma once
// Numbers as text, the same on every machine: decimal point, no grouping, no locale. Stored
// profile times, catalogue prices and remote values all go through here, so what one build
// writes the next one reads.

#include <optional>
#include <string>
#include <string_view>

class NumberText {
public:
    // The whole text (blanks around it allowed) as a decimal integer; none when it is not one
    // or does not fit in 32 bits.
    [[nodiscard]] static std::optional<int> ParseInt(std::string_view text);
    // The whole text as a decimal number ("1.5", "-2", "3e2"); none otherwise, and none for
    // infinities and NaN, which no stored value may hold.
    [[nodiscard]] static std::optional<float> ParseFloat(std::string_view text);
    [[nodiscard]] static std::optional<double> ParseDouble(std::string_view text);

    // Shortest text that reads back as the same value; whole numbers without a decimal part
    // (100 as "100", 0.99f as "0.99").
    [[nodiscard]] static std::string Format(float value);
    [[nodiscard]] static std::string Format(double value);
};
