/*
 * Gathers the texts handed to analytics as event names, parameter names and income sources, so
 * that a spelling is written once and a mistyped identifier fails to compile. There is no state
 * and no call order: each constant is a compile-time view of a string literal. The value is what
 * reaches the recorded data, so renaming an identifier changes nothing there, while editing a
 * value starts a new series beside the old one.
 */
#pragma once
// Names of the analytics events and of their parameters, and the sources of "currency_income".
// Each constant reads as its value, except download_failed, whose event is "download_failed_new".

#include <string_view>

// Static constexpr members are implicitly inline since C++17, so several sources can include this
// header without duplicate definitions. The literals live for the whole run, and a view of one may
// be kept.
class TRACK_NAME {
public:
    // Deleted because the class serves as a scope: the constants are read as TRACK_NAME::level,
    // without an object.
    TRACK_NAME() = delete;

    // Events with parameters.
    static constexpr std::string_view song_start = "song_start";
    // UserProperties sends user properties named song_start and song_end too. Those names are
    // literals in its own table, so a change here leaves them as they are.
    static constexpr std::string_view song_end = "song_end";
    static constexpr std::string_view song_revive = "song_revive";
    static constexpr std::string_view song_result = "song_result";
    static constexpr std::string_view song_fail = "song_fail";
    static constexpr std::string_view song_try = "song_try";
    // Starts with the whole text of song_try, so a filter by prefix would count both events;
    // compare full names.
    static constexpr std::string_view song_try_replay = "song_try_replay";
    static constexpr std::string_view button_click = "button_click";
    // A prefix rather than a finished name: joined with a step "show" it gives "videoads_show".
    static constexpr std::string_view videoads = "videoads"; // + "_" + the advert step
    static constexpr std::string_view fullads = "fullads";   // + "_" + the advert step
    static constexpr std::string_view item_buy = "item_buy";
    static constexpr std::string_view item_usage = "item_usage";
    static constexpr std::string_view currency_income = "currency_income";
    // To find the senders of this event, search for the identifier; the recorded text with its
    // "_new" ending differs from it.
    static constexpr std::string_view download_failed = "download_failed_new";
    // The spelling "mistery" is part of the value as well as of the identifier. Correcting it in
    // the value would split the recorded series in two.
    static constexpr std::string_view mistery_box_prompt = "mistery_box_prompt";
    static constexpr std::string_view mistery_box_open = "mistery_box_open";
    static constexpr std::string_view mistery_box_double = "mistery_box_double";
    static constexpr std::string_view mistery_box_preview = "mistery_box_preview";
    static constexpr std::string_view buy_global_sale = "buy_global_sale";
    static constexpr std::string_view buy_special_offer = "buy_special_offer";
    static constexpr std::string_view claim_music_event = "claim_music_event";
    static constexpr std::string_view music_event_unlock_song = "music_event_unlock_song";
    static constexpr std::string_view challenge_result = "challenge_result";
    static constexpr std::string_view screen = "screen";

    // Events without parameters.
    static constexpr std::string_view tutorial = "tutorial";
    static constexpr std::string_view tutorial_start = "tutorial_start";
    static constexpr std::string_view tutorial_finish = "tutorial_finish";
    static constexpr std::string_view wrong_touch_play = "wrong_touch_play";
    static constexpr std::string_view btn_global_sale = "btn_global_sale";
    static constexpr std::string_view btn_special_offer = "btn_special_offer";
    static constexpr std::string_view music_event_click_banner = "music_event_click_banner";
    static constexpr std::string_view music_event_click_song = "music_event_click_song";
    static constexpr std::string_view music_event_click_try = "music_event_click_try";
    static constexpr std::string_view music_event_show_banner = "music_event_show_banner";
    static constexpr std::string_view challenge_click = "challenge_click";
    static constexpr std::string_view challenge_play_click = "challenge_play_click";
    static constexpr std::string_view challenge_double_click = "challenge_double_click";
    static constexpr std::string_view last_song_exception = "last_song_exception";

    // Parameters.
    static constexpr std::string_view location = "location";
    static constexpr std::string_view name = "name";
    static constexpr std::string_view level = "level";
    static constexpr std::string_view unlock = "unlock";
    static constexpr std::string_view progress = "progress";
    static constexpr std::string_view score = "score";
    static constexpr std::string_view revive_time = "revive_time";
    static constexpr std::string_view combo_max = "combo_max";
    static constexpr std::string_view mistery_box = "mistery_box";
    static constexpr std::string_view star = "star";
    static constexpr std::string_view playtime = "playtime";
    static constexpr std::string_view currency = "currency";
    // Serves twice, as a parameter name and as a source of "currency_income", so a change of this
    // text alters both uses.
    static constexpr std::string_view challenge = "challenge";
    static constexpr std::string_view obstacle = "obstacle";
    static constexpr std::string_view reward = "reward";
    static constexpr std::string_view type = "type";
    static constexpr std::string_view value = "value";
    static constexpr std::string_view get_type = "get_type";
    static constexpr std::string_view source = "source";
    static constexpr std::string_view url = "url";
    static constexpr std::string_view error = "error";
    static constexpr std::string_view retry_times = "retry_times";
    static constexpr std::string_view gift_1 = "gift_1";
    static constexpr std::string_view quant_1 = "quant_1";
    static constexpr std::string_view gift_2 = "gift_2";
    static constexpr std::string_view quant_2 = "quant_2";
    static constexpr std::string_view step = "step";
    static constexpr std::string_view stage = "stage";
    static constexpr std::string_view item_name = "item_name";

    // Sources of "currency_income" (besides "challenge", above).
    static constexpr std::string_view treasure_shop = "treasure_shop";
    static constexpr std::string_view currency_shop = "currency_shop";
    static constexpr std::string_view free_shop = "free_shop";
    static constexpr std::string_view iap = "iap";
    // A source value, distinct from the parameter name mistery_box; the two texts are not
    // interchangeable.
    static constexpr std::string_view mistery = "mistery";
    static constexpr std::string_view daily_reward = "daily_reward";
    static constexpr std::string_view ingame = "ingame";
};
