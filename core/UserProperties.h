#pragma once
// The user-property record of analytics: who the player is (an advertising or device id), how
// far they are (songs, stars, balances), how long they play and how often they see adverts.
// It is kept under the preference "user_properties" as one JSON object with a member per field,
// named as the field, in the order declared here (numbers as JSON numbers, texts as strings),
// and handed to the analytics sink field by field whenever it is saved.

#include "platform/services/Json.h"

#include <string>
#include <string_view>

struct UserProperties {
    std::string ab;           // as stored; nothing sets it
    int bannerads_click = 0;  // as stored; nothing advances it
    int bannerads_show = 0;   // as stored; nothing advances it
    int ccol_gold = 0;        // the profile's gold when the latest session (from the second) began
    int ccol_diamond = 0;     // the profile's diamonds then
    int cown_gold = 0;        // the profile's gold at the latest save
    int cown_diamond = 0;     // the profile's diamonds at the latest save
    int fullads_click = 0;    // interstitials clicked
    int fullads_finish = 0;   // interstitials finished
    int fullads_show = 0;     // interstitials shown
    int iapltv = 0;           // as stored; nothing advances it
    int lvl = 0;              // songs unlocked
    int play_time = 0;        // seconds since the game scene was entered (saves during a run)
    int scol = 0;             // TOTAL_STAR when the latest session (from the second) began
    std::string screen;       // the current location's name
    int session = 0;          // the session number
    int session_duration = 0; // seconds the application was active in this session
    int song_buy = 0;         // songs unlocked, as lvl
    int song_end = 0;         // the counter SONG_END
    int song_start = 0;       // the counter SONG_START
    int sown = 0;             // TOTAL_STAR at the latest save
    int total_time = 0;       // seconds of the play-time clock
    std::string uid;          // advertising id, or the device id when that is empty
    int videoads_click = 0;   // rewarded adverts clicked
    int videoads_finish = 0;  // rewarded adverts finished
    int videoads_show = 0;    // rewarded adverts shown

    // The stored record, or a new one when none is stored or the text does not read (the reason is
    // logged once). Also asks the device for its advertising id: when it comes (a later frame) and
    // the record in use (AnalyticHelper::userProperties) has no uid yet, it becomes the uid.
    [[nodiscard]] static UserProperties Load();
    // Each member read from `text` when present with its type; none when `text` is no JSON object.
    [[nodiscard]] static hr::Result<UserProperties> FromJson(std::string_view text);
    [[nodiscard]] hr::OrderedJson ToJson() const;

    // A session from the second on began: the balances and stars it starts with.
    void OnStartSession();
    // Takes the current values (session, screen, balances, songs, stars, counters, play times),
    // stores the record and hands every field to the analytics sink as text, in field order.
    void Save();
};
