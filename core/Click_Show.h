#pragma once
// The step of an advert that an analytics event reports: "videoads_" or "fullads_" followed by
// the member's name.

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

enum class Click_Show : int32_t { request = 0, click = 1, show = 2, finish = 3 };

inline constexpr std::array<std::string_view, 4> kClickShowNames = {"request", "click", "show", "finish"};

[[nodiscard]] inline std::string_view ClickShowName(Click_Show step) {
    return EnumName(std::span(kClickShowNames), step);
}
