#pragma once
// The analytics service: every screen reports what the player does through it. A report is an
// event, a name and named parameters in order, handed to the installed hr::AnalyticsSink; the
// service also counts sessions and keeps the user-property record (UserProperties).
//
// Rules:
// - Events are fire-and-forget: a builder returns nothing, fails in no way a caller sees, and may
//   be called at any time (without an instance, "location" reads POPUP_CLOSE; without a sink the
//   event goes nowhere).
// - Most events begin with the parameter "location", the current screen's name. No screen sets
//   its location, so it reads "POPUP_CLOSE"; "download_failed_new" and "screen" carry none.
// - Progress values are the run's progress (0 to 1) times 100, truncated to a whole number.
// - A song block is "name" (the song's Path), "level" and "unlock" (how the song is unlocked:
//   "Default" for level 0, else by price type; left out for a price type with no text).
//
// Sessions: a resume after more than `sessionTimeMinutes` away starts a new session, counted under
// "Session_ID"; a pause adds the seconds since the last resume to the session's duration and saves
// the user properties. A phone sends one resume right after start-up; this service takes its
// first frame as that resume. Away time and durations are measured on the wall clock (hr::Clock),
// in UTC seconds, so a change of the local offset does not count as time away.

#include "core/Click_Show.h"
#include "core/LOCATION_NAME.h"
#include "core/UserProperties.h"
#include "core/VIDEOREWARD.h"
#include "platform/engine/Component.h"
#include "platform/services/AnalyticsSink.h"
#include "shop/Currency.h"
#include "songs/catalogue/Song.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AnalyticHelper : public hr::Component {
public:
    using Params = std::vector<hr::AnalyticsParameter>;

    // The first helper made; cleared when it is destroyed.
    static AnalyticHelper *instance;
    // The record of the live helper (loaded when it is made, dropped with it).
    static std::optional<UserProperties> userProperties;

    LOCATION_NAME current_location = LOCATION_NAME::POPUP_CLOSE;
    LOCATION_NAME current_popup = LOCATION_NAME::POPUP_CLOSE;
    int32_t sessionID = 0;       // 0 until the first session starts
    int32_t sessionDuration = 0; // seconds active in this session
    int32_t playDuration = 0;    // set to 0 with each session; nothing advances it
    double startActiveTime = 0;  // UTC seconds of the last resume
    double lastActiveTime = 0;   // UTC seconds of the last pause (at first: when the helper was made)
    float sessionTimeMinutes = 30;

    // The first helper becomes `instance`, notes the time and loads the user properties.
    AnalyticHelper();
    ~AnalyticHelper() override;

    // The live helper keeps its object across scene changes; a later one destroys its own.
    void Awake() override;
    // The resume notice of start-up.
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // --- sessions
    // The remote configuration ended a load: the stored session count goes on by one.
    // `isFirstGame` is not used.
    void GameLoaded(bool isFirstGame);
    void IncreaseSession();
    void Start_Session();

    // --- plumbing
    // A new parameter list; with includeScreen it holds "location" first.
    [[nodiscard]] static Params GetDefaultParam(bool includeScreen);
    // The member name of the popup shown, else of the screen shown.
    [[nodiscard]] static std::string GetCurrentLocation();
    void SetCurrentLocation(LOCATION_NAME location, bool isPopup);
    // The event `data` with no parameters.
    static void FireString(std::string_view data);
    // The sinks.
    static void LogEvent(std::string_view name, const Params &param);
    static void SetUserProperty(std::string_view name, std::string_view value);

    // --- events with parameters
    static void Song_Start(const Song &song);
    static void Song_End(const Song &song);
    // reviveTime: the number of this revive (revives used before plus 1).
    static void Song_Revive(const Song &song, float progress, int score, int reviveTime);
    static void Song_Result(const Song &song, int comboMax, int mistery, float progress, int score, int star, int gold);
    // `obstacle` names the kind of item touched.
    static void Song_Fail(const Song &song, int comboMax, int mistery, float progress, int score, int star, int gold,
                          std::string_view obstacle);
    static void Song_Try(const Song &song);
    static void Song_Try_Replay(const Song &song);
    // `name`: one of ButtonString.
    static void Button_Click(std::string_view name);
    // A rewarded advert's step; click, show and finish also count in the user properties.
    static void VideoAds(Click_Show ci, VIDEOREWARD type);
    // An interstitial's step; click, show and finish also count in the user properties.
    static void FullAds(Click_Show ci);
    // "value" is 0 for an advert, else -value.
    static void Item_Buy(std::string_view name, std::string_view type, float value, Currency getType);
    static void Item_Usage(std::string_view name, std::string_view type);
    // `source`: one of TRACK_NAME's sources ("ingame", "daily_reward", ...).
    static void Currency_Income(Currency currency, std::string_view source, int value);
    static void DownloadFailed(std::string_view downloadUrl, std::string_view error, int count);
    static void MisteryBoxPrompt(const Song &song, float progress);
    static void MisteryBoxOpen(const Song &song, float progress, Currency gift1, int quant1, Currency gift2,
                               int quant2);
    static void MisteryBoxDouble(const Song &song, float progress, Currency gift1, int quant1, Currency gift2,
                                 int quant2);
    static void MisteryBoxPreview(const Song &song, float progress, Currency gift1, int quant1, Currency gift2,
                                  int quant2);
    static void BuyGlobalSale(std::string_view package);
    static void BuySpecialOffer(std::string_view package);
    static void ClaimMusicEvent(int step);
    static void MusicEventUnlockEventSong(std::string_view songName);
    // stage: the challenge stage reached, 0 to 3.
    static void ChallengeResult(std::string_view name, int stage);

    // --- events without parameters
    static void Tutorial();
    static void Tutorial_Start();
    static void Tutorial_Finish();
    static void WrongTouchPlay();
    static void BtnGlobalSale();
    static void BtnSpecialOffer();
    static void MusicEventClickBanner();
    static void MusicEventClickSong();
    static void MusicEventClickTry();
    static void MusicEventShowBanner();
    static void ChallengeClick();
    static void ChallengePlayClick();
    static void ChallengeDoubleClick();

private:
    // The resume of a phone: a new session after more than sessionTimeMinutes away.
    void Resume();
    static void SongEvent(std::string_view event, const Song &song);
    static void MisteryBoxEvent(std::string_view event, const Song &song, float progress, Currency gift1, int quant1,
                                Currency gift2, int quant2);
};
