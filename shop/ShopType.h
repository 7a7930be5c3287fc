/*
 * Pairs each shop type with its catalogue name, so that a type can be turned into text and back.
 */
#pragma once
// The shop a catalogue row is listed in. Stored by name in the catalogue; never renumber.

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ShopType : int32_t {
    NONE = 0,
    BALL = 1,
    ROAD = 2,
    TREASURE = 3,
    FREE = 4,
    GOLD = 5,
    DIAMON = 6,
    LIVE = 7,
};
static_assert(static_cast<int>(ShopType::LIVE) == 7, "stored value changed");

// A name's position is its type's value, so index 3 is TREASURE; a new type needs its name at the
// matching place and a larger array.
inline constexpr std::array<std::string_view, 8> kShopTypeNames = {"NONE", "BALL", "ROAD",   "TREASURE",
                                                                   "FREE", "GOLD", "DIAMON", "LIVE"};

[[nodiscard]] inline std::string_view ShopTypeName(ShopType t) { return EnumName(std::span(kShopTypeNames), t); }
[[nodiscard]] inline std::optional<ShopType> ShopTypeFromName(std::string_view name) {
    return EnumFromName<ShopType>(std::span(kShopTypeNames), name);
}
