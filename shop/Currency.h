#pragma once
// What an item gives and how it is paid. Catalogues, remote JSON values and analytics name the
// members by their exact names, and the stored values are fixed: never renumber.

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class Currency : int32_t {
    NONE = 0,
    GOLD = 1,
    DIAMOND = 2,
    LIVE = 3,
    ADS = 4,
    USD = 5,
    LIVE24H = 6,
    ROAD = 7,
    SONG = 8,
    BALL = 9,
    NOADS = 10,
    VIP = 11,
    AV = 12,
    COMING_SOON = 13,
    NOTE = 14,
    EVENT = 15,
    STAR = 16,
};
static_assert(static_cast<int>(Currency::STAR) == 16, "stored value changed");

inline constexpr std::array<std::string_view, 17> kCurrencyNames = {
    "NONE", "GOLD",  "DIAMOND", "LIVE", "ADS",         "USD",  "LIVE24H", "ROAD", "SONG",
    "BALL", "NOADS", "VIP",     "AV",   "COMING_SOON", "NOTE", "EVENT",   "STAR"};

[[nodiscard]] inline std::string_view CurrencyName(Currency c) { return EnumName(std::span(kCurrencyNames), c); }
[[nodiscard]] inline std::optional<Currency> CurrencyFromName(std::string_view name) {
    return EnumFromName<Currency>(std::span(kCurrencyNames), name);
}
