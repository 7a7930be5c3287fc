/*
 * Defines the counter keys as a numbered enum with a parallel table of names, and converts between
 * the two. The name at position n belongs to the member with value n, so enum, table and count
 * have to change together. Both conversions use the same table, which the preference keys and the
 * JSON text of AchievementData depend on.
 */
#pragma once
// The 27 progress counters. A member's name is the achievement catalogue's condition and the
// suffix of its "achi-" preference key, so names and values are fixed: never renumber.

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The values run from 0 to 26 without a gap. The AchievementData constructor casts loop indices to
// this type, so a gap would create a counter that has no member.
enum class AchievementType : int32_t {
    FIRST_CONNECT_SOCIAL = 0,
    TURN_ON_NOTIFICATION = 1,
    SHARE_SONG = 2,
    RATE_FIVE_STAR = 3,
    GET_SCORE = 4,
    THREE_STAR = 5,
    TOTAL_STAR = 6,
    OPEN_MYSTERY = 7,
    COLLECT_GOLD = 8,
    UNLOCK_SONG_BY_GOLD = 9,
    UNLOCK_SONG_BY_DIAMOND = 10,
    UNLOCK_SONG_BY_ADS = 11,
    BUY_BALL = 12,
    BUY_ROAD = 13,
    REVIVE = 14,
    TWO_STAR_JINGLE_BELL = 15,
    THREE_STAR_JINGLE_BELL = 16,
    PLAY_SONG_COUNT = 17,
    SPEND_LIVE = 18,
    SONG_END = 19,
    SONG_START = 20,
    PLAY_COUNT = 21,
    LOGIN_DAY = 22,
    ACTIVE_CHALLENGE = 23,
    LOAD_HOME_IN_DAY = 24,
    NOTE_EVENT = 25,
    NOTE_EVENT_EARN = 26,
};
// Only the last value is checked here; the values before it have to be kept by hand.
static_assert(static_cast<int>(AchievementType::NOTE_EVENT_EARN) == 26, "stored value changed");

// One more than the last value. It sizes the name table and ends the constructor loop in
// AchievementData, so a member added at the end needs it raised to 28 to get a counter and a name.
inline constexpr int kAchievementTypeCount = 27;

// Entries are matched by position: entry 21 is "PLAY_COUNT", as PLAY_COUNT is 21. Too many names
// fail to compile, but too few compile and leave empty names at the end.
inline constexpr std::array<std::string_view, kAchievementTypeCount> kAchievementTypeNames = {"FIRST_CONNECT_SOCIAL",
                                                                                              "TURN_ON_NOTIFICATION",
                                                                                              "SHARE_SONG",
                                                                                              "RATE_FIVE_STAR",
                                                                                              "GET_SCORE",
                                                                                              "THREE_STAR",
                                                                                              "TOTAL_STAR",
                                                                                              "OPEN_MYSTERY",
                                                                                              "COLLECT_GOLD",
                                                                                              "UNLOCK_SONG_BY_GOLD",
                                                                                              "UNLOCK_SONG_BY_DIAMOND",
                                                                                              "UNLOCK_SONG_BY_ADS",
                                                                                              "BUY_BALL",
                                                                                              "BUY_ROAD",
                                                                                              "REVIVE",
                                                                                              "TWO_STAR_JINGLE_BELL",
                                                                                              "THREE_STAR_JINGLE_BELL",
                                                                                              "PLAY_SONG_COUNT",
                                                                                              "SPEND_LIVE",
                                                                                              "SONG_END",
                                                                                              "SONG_START",
                                                                                              "PLAY_COUNT",
                                                                                              "LOGIN_DAY",
                                                                                              "ACTIVE_CHALLENGE",
                                                                                              "LOAD_HOME_IN_DAY",
                                                                                              "NOTE_EVENT",
                                                                                              "NOTE_EVENT_EARN"};

// Gives the text that is stored, so editing a table entry changes the preference key and the JSON
// type of that counter.
[[nodiscard]] inline std::string_view AchievementTypeName(AchievementType t) {
    return EnumName(std::span(kAchievementTypeNames), t);
}
// The way back from stored text. A caller must test the result before using it, as
// AchievementData::FromJson does to skip names it does not know.
[[nodiscard]] inline std::optional<AchievementType> AchievementTypeFromName(std::string_view name) {
    return EnumFromName<AchievementType>(std::span(kAchievementTypeNames), name);
}
