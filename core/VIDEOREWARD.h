/*
 * Gives each kind of rewarded advert a fixed number and turns that number back into its text. The
 * values run from 0 to 17 without a gap, so a member's value is also its index in the name table.
 */
#pragma once
// What a rewarded advert pays for. Analytics send the member's name ("BUY_ITEM"), so names and
// values are fixed: never renumber.

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

enum class VIDEOREWARD : int32_t {
    BUY_ITEM = 0,
    UNLOCK_BALL = 1,
    UNLOCK_ROAD = 2,
    UNLOCK_THEME = 3,
    UNLOCK_SONG = 4,
    CONTINUE = 5,
    GET_DIAMOND = 6,
    X2_DIAMOND = 7,
    TRYPLAY = 8,
    TRYPLAY_REPLAY = 9,
    MISTERY_OPEN = 10,
    MISTERY_X2 = 11,
    NEW_SONG_UNLOCK = 12,
    SKIPABLE_ENDGAME = 13,
    SKIPABLE = 14,
    X2_CHALLENGE = 15,
    TEST = 16,
    X2_NOTE_EVENT = 17,
};
static_assert(static_cast<int>(VIDEOREWARD::X2_NOTE_EVENT) == 17, "stored value changed");

inline constexpr int kVideoRewardCount = 18;

// Kept in the order of the values: TRYPLAY is 8 and its text stands at index 8. Too few names
// would still compile and leave empty ones at the end.
inline constexpr std::array<std::string_view, kVideoRewardCount> kVideoRewardNames = {
    "BUY_ITEM",        "UNLOCK_BALL",      "UNLOCK_ROAD", "UNLOCK_THEME",   "UNLOCK_SONG",  "CONTINUE",
    "GET_DIAMOND",     "X2_DIAMOND",       "TRYPLAY",     "TRYPLAY_REPLAY", "MISTERY_OPEN", "MISTERY_X2",
    "NEW_SONG_UNLOCK", "SKIPABLE_ENDGAME", "SKIPABLE",    "X2_CHALLENGE",   "TEST",         "X2_NOTE_EVENT"};

[[nodiscard]] inline std::string_view VideoRewardName(VIDEOREWARD reward) {
    return EnumName(std::span(kVideoRewardNames), reward);
}
