// The analytics service's event builders: each names its event and gives its parameters in the
// order the analytics back end reads them.

#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/GameTime.h"
#include "core/TRACK_NAME.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace {

using Params = AnalyticHelper::Params;
using TN = TRACK_NAME;

// Appends at the end, so the order of the Add calls in a builder is the order in which the sink
// receives the parameters.
void Add(Params &p, std::string_view name, hr::AnalyticsValue value) {
    p.push_back({std::string(name), std::move(value)});
}
void AddInt(Params &p, std::string_view name, int64_t value) { Add(p, name, value); }
// The text is copied into a string, so the list does not depend on how long the caller's view
// stays valid.
void AddText(Params &p, std::string_view name, std::string_view value) { Add(p, name, std::string(value)); }

// The run's progress (0 to 1) as a whole percent, truncated: 0.4567 -> 45.
int64_t Percent(float progress) {
    double p = static_cast<double>(progress) * 100.0;
    // NaN and infinity become 0 here, since std::clamp lets NaN through and casting it to an
    // integer is undefined.
    if (!std::isfinite(p))
        return 0;
    // The bounds keep the value well inside int64_t. The cast cuts toward zero and works on the
    // stored float: 0.29f lies just below 0.29 and gives 28.
    return static_cast<int64_t>(std::clamp(p, -1e9, 1e9));
}

// How a song is unlocked; none for a price type with no text.
std::optional<std::string_view> UnlockText(const Song &song) {
    // Level is tested before the price type, so a level 0 song reads "Default" even when it also
    // has a price type.
    if (song.Level == 0)
        return "Default";
    switch (song.PriceType) {
    case Currency::GOLD:
        return "Currency - Soft";
    case Currency::DIAMOND:
        return "Currency - Hard";
    case Currency::AV:
        return "Progression";
    case Currency::ADS:
        return "Ad";
    default:
        return std::nullopt;
    }
}

// Adds two or three parameters, depending on UnlockText. What a builder adds afterwards therefore
// has no fixed position in the list and is better found by its name.
void AddSongBlock(Params &p, const Song &song) {
    AddText(p, TN::name, song.Path);
    AddInt(p, TN::level, song.Level);
    if (auto unlock = UnlockText(song))
        AddText(p, TN::unlock, *unlock);
}

// An advert's step counts in the user properties; a request does not.
void CountStep(Click_Show ci, int &click, int &show, int &finish) {
    if (ci == Click_Show::click)
        ++click;
    else if (ci == Click_Show::show)
        ++show;
    else if (ci == Click_Show::finish)
        ++finish;
}

// An event of the location and one "name".
void NameEvent(std::string_view event, std::string_view name) {
    Params p = AnalyticHelper::GetDefaultParam(true);
    AddText(p, TN::name, name);
    AnalyticHelper::LogEvent(event, p);
}

// The common part of Song_Result and Song_Fail, kept in one place so both report the same figures
// in the same order: 11 parameters with the unlock text, 10 without it.
Params ResultParams(const Song &song, int comboMax, int mistery, float progress, int score, int star, int gold) {
    Params p = AnalyticHelper::GetDefaultParam(true);
    AddSongBlock(p, song);
    AddInt(p, TN::combo_max, comboMax);
    AddInt(p, TN::mistery_box, mistery);
    AddInt(p, TN::progress, Percent(progress));
    AddInt(p, TN::score, score);
    AddInt(p, TN::star, star);
    // Worked out when the event is built, so the result must be reported while StartPlayTime still
    // belongs to the run being reported.
    AddInt(p, TN::playtime, GameTime::GetTime() - GSetting::StartPlayTime);
    AddInt(p, TN::currency, gold);
    return p;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

// Sends the location and the song block with nothing about the run, which is all that a start or
// an end reports.
void AnalyticHelper::SongEvent(std::string_view event, const Song &song) {
    Params p = GetDefaultParam(true);
    AddSongBlock(p, song);
    LogEvent(event, p);
}

void AnalyticHelper::Song_Start(const Song &song) { SongEvent(TN::song_start, song); }
void AnalyticHelper::Song_End(const Song &song) { SongEvent(TN::song_end, song); }

void AnalyticHelper::Song_Revive(const Song &song, float progress, int score, int reviveTime) {
    Params p = GetDefaultParam(true);
    AddSongBlock(p, song);
    AddInt(p, TN::progress, Percent(progress));
    AddInt(p, TN::score, score);
    AddInt(p, TN::revive_time, reviveTime);
    LogEvent(TN::song_revive, p);
}

void AnalyticHelper::Song_Result(const Song &song, int comboMax, int mistery, float progress, int score, int star,
                                 int gold) {
    LogEvent(TN::song_result, ResultParams(song, comboMax, mistery, progress, score, star, gold));
}

void AnalyticHelper::Song_Fail(const Song &song, int comboMax, int mistery, float progress, int score, int star,
                               int gold, std::string_view obstacle) {
    // Starts from the full result list and appends to it, so a failed run carries everything
    // song_result does, with the obstacle as the last parameter.
    Params p = ResultParams(song, comboMax, mistery, progress, score, star, gold);
    AddText(p, TN::challenge, "");
    AddText(p, TN::obstacle, obstacle);
    LogEvent(TN::song_fail, p);
}

// Only the path identifies the song here; level and unlock are not sent, unlike in Song_Start.
void AnalyticHelper::Song_Try(const Song &song) { NameEvent(TN::song_try, song.Path); }

void AnalyticHelper::Song_Try_Replay(const Song &song) { NameEvent(TN::song_try_replay, song.Path); }

void AnalyticHelper::Button_Click(std::string_view name) { NameEvent(TN::button_click, name); }

void AnalyticHelper::VideoAds(Click_Show ci, VIDEOREWARD type) {
    Params p = GetDefaultParam(true);
    // The reward kind travels as a parameter, while the step is part of the event name: the two
    // texts are joined with an underscore, giving one event per step.
    AddText(p, TN::reward, VideoRewardName(type));
    LogEvent(fmt::format("{}_{}", TN::videoads, ClickShowName(ci)), p);
    // Counting needs the record but no sink, so steps are counted even when the event itself goes
    // nowhere. The new counts are stored when a pause saves the record.
    if (UserProperties *record = userProperties ? &*userProperties : nullptr)
        CountStep(ci, record->videoads_click, record->videoads_show, record->videoads_finish);
}

void AnalyticHelper::FullAds(Click_Show ci) {
    // Unlike VideoAds, no reward kind is sent, so the location is the only parameter.
    LogEvent(fmt::format("{}_{}", TN::fullads, ClickShowName(ci)), GetDefaultParam(true));
    if (UserProperties *record = userProperties ? &*userProperties : nullptr)
        CountStep(ci, record->fullads_click, record->fullads_show, record->fullads_finish);
}

void AnalyticHelper::Item_Buy(std::string_view name, std::string_view type, float value, Currency getType) {
    // Spending is reported as a negative amount: a price of 300 gives -300, while an advert gives
    // 0 whatever `value` holds. The log line below shows the value as passed in.
    double sent = getType == Currency::ADS ? 0.0 : -static_cast<double>(value);
    hr::Log::Info("{} {}", value, CurrencyName(getType));
    Params p = GetDefaultParam(true);
    AddText(p, TN::name, name);
    AddText(p, TN::type, type);
    Add(p, TN::value, sent);
    AddText(p, TN::get_type, CurrencyName(getType));
    LogEvent(TN::item_buy, p);
}

void AnalyticHelper::Item_Usage(std::string_view name, std::string_view type) {
    Params p = GetDefaultParam(true);
    AddText(p, TN::name, name);
    AddText(p, TN::type, type);
    LogEvent(TN::item_usage, p);
}

void AnalyticHelper::Currency_Income(Currency currency, std::string_view source, int value) {
    Params p = GetDefaultParam(true);
    // The currency name is put in lower case for this event only; Item_Buy and the mistery box
    // events send CurrencyName's text unchanged.
    AddText(p, TN::type, Lower(CurrencyName(currency)));
    AddText(p, TN::source, source);
    AddInt(p, TN::value, value);
    LogEvent(TN::currency_income, p);
}

void AnalyticHelper::DownloadFailed(std::string_view downloadUrl, std::string_view error, int count) {
    // Passing false leaves the list empty, so the URL becomes the first parameter.
    Params p = GetDefaultParam(false);
    AddText(p, TN::url, downloadUrl);
    AddText(p, TN::error, error);
    AddInt(p, TN::retry_times, count);
    LogEvent(TN::download_failed, p);
}

void AnalyticHelper::MisteryBoxPrompt(const Song &song, float progress) {
    Params p = GetDefaultParam(true);
    // The mistery box events identify the song by its Name, whereas the song block sends its Path,
    // so the "name" values of the two groups are not interchangeable.
    AddText(p, TN::name, song.Name);
    AddInt(p, TN::level, song.Level);
    AddInt(p, TN::progress, Percent(progress));
    LogEvent(TN::mistery_box_prompt, p);
}

// One body for open, double and preview, which differ only in the event name. It repeats the three
// song parameters of MisteryBoxPrompt and then adds both gifts, each as a currency followed by its
// amount.
void AnalyticHelper::MisteryBoxEvent(std::string_view event, const Song &song, float progress, Currency gift1,
                                     int quant1, Currency gift2, int quant2) {
    Params p = GetDefaultParam(true);
    AddText(p, TN::name, song.Name);
    AddInt(p, TN::level, song.Level);
    AddInt(p, TN::progress, Percent(progress));
    AddText(p, TN::gift_1, CurrencyName(gift1));
    AddInt(p, TN::quant_1, quant1);
    AddText(p, TN::gift_2, CurrencyName(gift2));
    AddInt(p, TN::quant_2, quant2);
    LogEvent(event, p);
}

void AnalyticHelper::MisteryBoxOpen(const Song &song, float progress, Currency gift1, int quant1, Currency gift2,
                                    int quant2) {
    MisteryBoxEvent(TN::mistery_box_open, song, progress, gift1, quant1, gift2, quant2);
}

void AnalyticHelper::MisteryBoxDouble(const Song &song, float progress, Currency gift1, int quant1, Currency gift2,
                                      int quant2) {
    MisteryBoxEvent(TN::mistery_box_double, song, progress, gift1, quant1, gift2, quant2);
}

void AnalyticHelper::MisteryBoxPreview(const Song &song, float progress, Currency gift1, int quant1, Currency gift2,
                                       int quant2) {
    MisteryBoxEvent(TN::mistery_box_preview, song, progress, gift1, quant1, gift2, quant2);
}

// The package travels under the general "name" parameter, as a button or a song path does.
void AnalyticHelper::BuyGlobalSale(std::string_view package) { NameEvent(TN::buy_global_sale, package); }

void AnalyticHelper::BuySpecialOffer(std::string_view package) { NameEvent(TN::buy_special_offer, package); }

void AnalyticHelper::ClaimMusicEvent(int step) {
    Params p = GetDefaultParam(true);
    // Sent as a number exactly as the caller gives it, with no range check.
    AddInt(p, TN::step, step);
    LogEvent(TN::claim_music_event, p);
}

void AnalyticHelper::MusicEventUnlockEventSong(std::string_view songName) {
    hr::Log::Info("MusicEventUnlockEventSong {}", songName);
    NameEvent(TN::music_event_unlock_song, songName);
}

void AnalyticHelper::ChallengeResult(std::string_view name, int stage) {
    Params p = GetDefaultParam(true);
    AddText(p, TN::name, name);
    // The stage is passed on unchecked, so keeping it within its range is up to the caller.
    AddInt(p, TN::stage, stage);
    LogEvent(TN::challenge_result, p);
}

// From here to the end the events go through FireString with an empty list, so they carry no
// location either. A builder that needs one has to use GetDefaultParam(true), as NameEvent does.
void AnalyticHelper::Tutorial() { FireString(TN::tutorial); }
void AnalyticHelper::Tutorial_Start() { FireString(TN::tutorial_start); }
void AnalyticHelper::Tutorial_Finish() { FireString(TN::tutorial_finish); }
void AnalyticHelper::WrongTouchPlay() { FireString(TN::wrong_touch_play); }
void AnalyticHelper::BtnGlobalSale() { FireString(TN::btn_global_sale); }
void AnalyticHelper::BtnSpecialOffer() { FireString(TN::btn_special_offer); }
void AnalyticHelper::MusicEventClickBanner() { FireString(TN::music_event_click_banner); }
void AnalyticHelper::MusicEventClickSong() { FireString(TN::music_event_click_song); }
void AnalyticHelper::MusicEventClickTry() { FireString(TN::music_event_click_try); }
void AnalyticHelper::MusicEventShowBanner() { FireString(TN::music_event_show_banner); }
void AnalyticHelper::ChallengeClick() { FireString(TN::challenge_click); }
void AnalyticHelper::ChallengePlayClick() { FireString(TN::challenge_play_click); }
void AnalyticHelper::ChallengeDoubleClick() { FireString(TN::challenge_double_click); }
