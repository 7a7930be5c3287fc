/*
 * Supplies the fixed texts that AnalyticHelper::Button_Click sends as the "name" parameter, after
 * the location. Each text is spelled exactly like its constant, but only the text reaches the
 * reports: renaming a constant changes nothing there, while editing a text starts a new value and
 * splits the button's counts. The constants are grouped by the place of the button, and nothing
 * checks that a name passed to Button_Click comes from this list.
 */
#pragma once
// The button names of the analytics event "button_click", one per button that reports itself.

#include <string_view>

class ButtonString {
public:
    // The class only groups constants, so no object of it can be made.
    ButtonString() = delete;
    // Home screen.
    static constexpr std::string_view home_shop = "home_shop";
    // As static constexpr members these are implicitly inline, so the header can be included in
    // many sources without a separate definition. The views point at literals and stay valid for
    // the whole run.
    static constexpr std::string_view home_free_item = "home_free_item";
    static constexpr std::string_view home_achievement = "home_achievement";
    static constexpr std::string_view home_challenge = "home_challenge";
    static constexpr std::string_view home_home = "home_home";
    static constexpr std::string_view home_setting = "home_setting";
    static constexpr std::string_view home_lets_go = "home_lets_go";
    // The "+" buttons of the currency header.
    static constexpr std::string_view more_gold = "more_gold";
    static constexpr std::string_view more_diamond = "more_diamond";
    static constexpr std::string_view more_live = "more_live";
    // A song row.
    static constexpr std::string_view song_play = "song_play";
    static constexpr std::string_view song_try = "song_try";
    static constexpr std::string_view song_unlock = "song_unlock";
    // Differs from song_unlock by its suffix alone; the separate text keeps the two buttons apart
    // in the reports. The ball and road unlock pairs follow the same pattern.
    static constexpr std::string_view song_unlock_ads = "song_unlock_ads";
    static constexpr std::string_view song_ranking = "song_ranking";
    static constexpr std::string_view song_facebook_login = "song_facebook_login";
    // The music-event row.
    static constexpr std::string_view music_event = "music_event";
    static constexpr std::string_view buy_event_song = "buy_event_song";
    // The item shop.
    static constexpr std::string_view shop_ball = "shop_ball";
    static constexpr std::string_view shop_road = "shop_road";
    static constexpr std::string_view shop_treasure = "shop_treasure";
    static constexpr std::string_view shop_treasure_pay_vip = "shop_treasure_pay_vip";
    static constexpr std::string_view shop_ball_unlock = "shop_ball_unlock";
    static constexpr std::string_view shop_ball_unlock_ads = "shop_ball_unlock_ads";
    static constexpr std::string_view shop_ball_select = "shop_ball_select";
    static constexpr std::string_view shop_road_unlock = "shop_road_unlock";
    static constexpr std::string_view shop_road_unlock_ads = "shop_road_unlock_ads";
    static constexpr std::string_view shop_road_select = "shop_road_select";
    static constexpr std::string_view shop_pay = "shop_pay";
    // Achievements and challenges.
    static constexpr std::string_view achievement_claim = "achievement_claim";
    static constexpr std::string_view challenge_start = "challenge_start";
    static constexpr std::string_view challenge_claim = "challenge_claim";
    static constexpr std::string_view challenge_double = "challenge_double";
    // The revive offer and the results screen.
    static constexpr std::string_view game_continue_ads = "game_continue_ads";
    // The two continue buttons have a text each, so the choice made at a revive offer can be read
    // from the button name alone.
    static constexpr std::string_view game_continue_diamond = "game_continue_diamond";
    static constexpr std::string_view game_end_home = "game_end_home";
    static constexpr std::string_view game_end_replay = "game_end_replay";
    // This names a press inside "button_click". The event sent by Song_Try_Replay is a separate
    // one and carries the song's path as its name.
    static constexpr std::string_view song_try_replay = "song_try_replay";
    static constexpr std::string_view game_end_share = "game_end_share";
    static constexpr std::string_view game_end_unlock_new_song = "game_end_unlock_new_song";
    static constexpr std::string_view game_end_play_new_song = "game_end_play_new_song";
    // The rate prompt.
    static constexpr std::string_view rate_us = "rate_us";
};
