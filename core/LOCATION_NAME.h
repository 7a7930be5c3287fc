/*
 * Pairs each screen value with the text that stands for it. LocationName passes the value and the
 * table to EnumName, which uses the value as an index and returns the entry found there. The two
 * lists are tied by position alone, so a change to one has to be matched in the other.
 */
#pragma once
// The screens an analytics event can name as its "location" (sent as the member's name). No
// screen sets its location yet, so every event reads POPUP_CLOSE.

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

// Values run from 0 without gaps because each one is also an index into the table.
enum class LOCATION_NAME : int32_t {
    POPUP_CLOSE = 0,
    HOME = 1,
    SETTINGS = 2,
    ACHIEVEMENT = 3,
    SHOP = 4,
    LEADERBOARD = 5,
    FREE_GIFT = 6,
    BALL_LIST = 7,
    PREPARE_GAME = 8,
    RESULT_GAME = 9,
    CONTINUE_GAME = 10,
    TIPS = 11,
    DAILY_GIFT = 12,
    LANGUAGE_SELECTION = 13,
    SELECT_LOCALSONG = 14,
    RATE_US = 15,
    ACHIEVEMENT_POPUP = 16,
    CREDIT = 17,
    LOADING_GAME = 18,
    DOWNLOAD_SONG = 19,
    PLAY_GAME = 20,
    UNLOCK_PUSH_SONG = 21,
};
// Pins the last value at compile time; values 0 to 21 need the 22 entries below.
static_assert(static_cast<int>(LOCATION_NAME::UNLOCK_PUSH_SONG) == 21, "sent value changed");

// Entry i has to be the name of the member with value i: PLAY_GAME is 20, so it reads the
// twenty-first entry. A surplus entry does not compile, while a short list would leave empty text
// at the end.
inline constexpr std::array<std::string_view, 22> kLocationNames = {"POPUP_CLOSE",
                                                                    "HOME",
                                                                    "SETTINGS",
                                                                    "ACHIEVEMENT",
                                                                    "SHOP",
                                                                    "LEADERBOARD",
                                                                    "FREE_GIFT",
                                                                    "BALL_LIST",
                                                                    "PREPARE_GAME",
                                                                    "RESULT_GAME",
                                                                    "CONTINUE_GAME",
                                                                    "TIPS",
                                                                    "DAILY_GIFT",
                                                                    "LANGUAGE_SELECTION",
                                                                    "SELECT_LOCALSONG",
                                                                    "RATE_US",
                                                                    "ACHIEVEMENT_POPUP",
                                                                    "CREDIT",
                                                                    "LOADING_GAME",
                                                                    "DOWNLOAD_SONG",
                                                                    "PLAY_GAME",
                                                                    "UNLOCK_PUSH_SONG"};

// The view points at string literals, so it stays valid for the whole run. A value outside the
// table gives empty text.
[[nodiscard]] inline std::string_view LocationName(LOCATION_NAME location) {
    return EnumName(std::span(kLocationNames), location);
}
