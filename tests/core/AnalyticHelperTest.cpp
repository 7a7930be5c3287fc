// The analytics service: each event's name and parameters in order, the values the back end
// reads (progress, prices, unlock texts, currency names), the advert counters of the user
// properties, sessions on the stepped wall clock, and the stored user-property record.

#include "core/AnalyticHelper.h"

#include "core/ANALYTIC_STRING.h"
#include "core/GSetting.h"
#include "core/GameTime.h"
#include "platform/services/Preferences.h"
#include "tests/core/AppServicesFixture.h"

#include <fmt/format.h>
#include <functional>
#include <vector>

namespace hr::test {
namespace {

// Runs on the full application fixture, with its recorded analytics sink and a wall clock that
// moves only when a test advances it. Most tests clear the sink, send one event and read it back
// through Only; the session tests go through Pause and Resume instead, since the service does its
// session work when the application pauses and resumes.
class AnalyticHelperTest : public AppServicesFixture {
protected:
    // Drops what was sent while the base fixture was being built, as Only accepts a single event.
    AnalyticHelperTest() { services->analytics().Clear(); }

    // Level and price type are what the unlock text depends on; path and name stay fixed.
    static Song SongOf(int level, Currency priceType) {
        Song song;
        song.Level = level;
        song.Path = "city_lights.mp3";
        song.Name = "City Lights";
        song.PriceType = priceType;
        return song;
    }
    // Keeps the order in which the parameters were sent, so comparing two lists checks the order
    // as well as the names.
    static std::vector<std::string> ParamNames(const RecordingAnalyticsSink::Event &e) {
        std::vector<std::string> names;
        for (const AnalyticsParameter &p : e.parameters)
            names.push_back(p.name);
        return names;
    }
    const RecordingAnalyticsSink::Event &Only() const {
        static const RecordingAnalyticsSink::Event none{"<none>", {}};
        const auto &events = services->analytics().Events();
        return events.size() == 1 ? events[0] : none;
    }
    void Pause() { runner.engine().SetApplicationPaused(true); }
    void Resume() { runner.engine().SetApplicationPaused(false); }
    Preferences &prefs() { return services->preferences(); }
};

using NameList = std::vector<std::string>;

} // namespace

TEST_F(AnalyticHelperTest, EachEventSendsItsParametersInOrderWithTheLocationFirst) {
    const Song song = SongOf(2, Currency::GOLD);
    // The four parameters that describe a song. Several events send just these, and others add
    // their own after them.
    const NameList block = {"location", "name", "level", "unlock"};
    // Takes its lists by value, so block and result can be extended again and again without
    // changing.
    auto with = [](NameList head, NameList tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const NameList result =
        with(block, {"combo_max", "mistery_box", "progress", "score", "star", "playtime", "currency"});
    const NameList box = {"location", "name", "level", "progress", "gift_1", "quant_1", "gift_2", "quant_2"};
    struct Case {
        std::function<void()> send;
        std::string event;
        NameList parameters;
    };
    // One row for each sending function, with the name and parameters expected. For the advert
    // events the name is put together with the step: show gives videoads_show and request gives
    // fullads_request.
    const std::vector<Case> cases = {
        {[&] { AnalyticHelper::Song_Start(song); }, "song_start", block},
        {[&] { AnalyticHelper::Song_End(song); }, "song_end", block},
        {[&] { AnalyticHelper::Song_Revive(song, 0.5f, 10, 1); }, "song_revive",
         with(block, {"progress", "score", "revive_time"})},
        {[&] { AnalyticHelper::Song_Result(song, 3, 1, 0.5f, 10, 2, 40); }, "song_result", result},
        {[&] { AnalyticHelper::Song_Fail(song, 3, 1, 0.5f, 10, 2, 40, "ColorBall"); }, "song_fail",
         with(result, {"challenge", "obstacle"})},
        {[&] { AnalyticHelper::Song_Try(song); }, "song_try", {"location", "name"}},
        {[&] { AnalyticHelper::Song_Try_Replay(song); }, "song_try_replay", {"location", "name"}},
        {[] { AnalyticHelper::Button_Click("home_shop"); }, "button_click", {"location", "name"}},
        {[] { AnalyticHelper::VideoAds(Click_Show::show, VIDEOREWARD::CONTINUE); },
         "videoads_show",
         {"location", "reward"}},
        {[] { AnalyticHelper::FullAds(Click_Show::request); }, "fullads_request", {"location"}},
        {[] { AnalyticHelper::Item_Buy("Gold pack", "GOLD", 5, Currency::DIAMOND); },
         "item_buy",
         {"location", "name", "type", "value", "get_type"}},
        {[] { AnalyticHelper::Item_Usage("ball_3", "BALL"); }, "item_usage", {"location", "name", "type"}},
        {[] { AnalyticHelper::Currency_Income(Currency::DIAMOND, "ingame", 5); },
         "currency_income",
         {"location", "type", "source", "value"}},
        {[] { AnalyticHelper::DownloadFailed("song.mp3", "download_error", 9); },
         "download_failed_new",
         {"url", "error", "retry_times"}},
        {[&] { AnalyticHelper::MisteryBoxPrompt(song, 0.5f); },
         "mistery_box_prompt",
         {"location", "name", "level", "progress"}},
        {[&] { AnalyticHelper::MisteryBoxOpen(song, 0.5f, Currency::GOLD, 10, Currency::LIVE, 1); }, "mistery_box_open",
         box},
        {[&] { AnalyticHelper::MisteryBoxDouble(song, 0.5f, Currency::GOLD, 10, Currency::LIVE, 1); },
         "mistery_box_double", box},
        {[&] { AnalyticHelper::MisteryBoxPreview(song, 0.5f, Currency::GOLD, 10, Currency::LIVE, 1); },
         "mistery_box_preview", box},
        {[] { AnalyticHelper::BuyGlobalSale("Spring"); }, "buy_global_sale", {"location", "name"}},
        {[] { AnalyticHelper::BuySpecialOffer("Day 2"); }, "buy_special_offer", {"location", "name"}},
        {[] { AnalyticHelper::ClaimMusicEvent(2); }, "claim_music_event", {"location", "step"}},
        {[] { AnalyticHelper::MusicEventUnlockEventSong("Winter Waltz"); },
         "music_event_unlock_song",
         {"location", "name"}},
        {[] { AnalyticHelper::ChallengeResult("City Lights", 3); }, "challenge_result", {"location", "name", "stage"}},
        {[&] { analytics->SetCurrentLocation(LOCATION_NAME::SHOP, true); }, "screen", {"item_name"}},
        {[] { AnalyticHelper::Tutorial_Finish(); }, "tutorial_finish", {}},
        {[] { AnalyticHelper::ChallengeDoubleClick(); }, "challenge_double_click", {}},
        {[] { AnalyticHelper::FireString("last_song_exception"); }, "last_song_exception", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        // Each case starts from an empty sink, or Only would see the events of the cases before.
        services->analytics().Clear();
        c.send();
        const auto &sent = Only();
        EXPECT_EQ(sent.name, c.event);
        EXPECT_EQ(ParamNames(sent), c.parameters);
        // Some events have no parameters and some start with another one, such as url or
        // item_name, so the location's value is checked only where it is sent first.
        if (!c.parameters.empty() && c.parameters[0] == "location") {
            EXPECT_EQ(TextParam(sent, "location"), "POPUP_CLOSE");
        }
    }
}

TEST_F(AnalyticHelperTest, TheScreenEventNamesThePopupAndItBecomesTheLocation) {
    analytics->SetCurrentLocation(LOCATION_NAME::HOME, false);
    EXPECT_TRUE(services->analytics().Events().empty()) << "no popup is shown: no event";
    // The location changes even though no event was sent.
    EXPECT_EQ(AnalyticHelper::GetCurrentLocation(), "HOME");
    analytics->SetCurrentLocation(LOCATION_NAME::RATE_US, true);
    EXPECT_EQ(TextParam(Only(), "item_name"), "RATE_US");
    EXPECT_EQ(AnalyticHelper::GetCurrentLocation(), "RATE_US") << "the popup goes before the screen";
}

TEST_F(AnalyticHelperTest, ValuesAreSentAsTheBackEndReadsThem) {
    // The price of 25 is still written to the log, but the value sent is 0 because the player
    // spends no currency on an advert.
    AnalyticHelper::Item_Buy("city_lights", "SONG", 25, Currency::ADS);
    EXPECT_EQ(std::get<double>(*Only().Find("value")), 0.0) << "an advert costs nothing";
    EXPECT_EQ(TextParam(Only(), "get_type"), "ADS");
    EXPECT_TRUE(log.Contains("25 ADS"));
    services->analytics().Clear();
    AnalyticHelper::Item_Buy("city_lights", "SONG", 100, Currency::GOLD);
    // Spending is sent as a negative number: a price of 100 gold becomes -100.
    EXPECT_EQ(std::get<double>(*Only().Find("value")), -100.0);
    EXPECT_EQ(TextParam(Only(), "get_type"), "GOLD");

    services->analytics().Clear();
    AnalyticHelper::Song_Revive(SongOf(2, Currency::GOLD), 0.4567f, 10, 1);
    // 0.4567 * 100 is 45.67; rounding would give 46.
    EXPECT_EQ(IntParam(Only(), "progress"), 45) << "45.67 % is truncated";

    services->analytics().Clear();
    AnalyticHelper::Currency_Income(Currency::GOLD, "daily_reward", 200);
    // Income events write the currency in lower case, while the get_type of a purchase above has
    // GOLD in capitals.
    EXPECT_EQ(TextParam(Only(), "type"), "gold");
    EXPECT_EQ(TextParam(Only(), "source"), "daily_reward");
    EXPECT_EQ(IntParam(Only(), "value"), 200);

    // The play time is the difference between the two clocks: 10 - 3 = 7.
    GSetting::StartPlayTime = 3;
    GameTime::Instance->CountTime = 10;
    services->analytics().Clear();
    AnalyticHelper::Song_Result(SongOf(2, Currency::GOLD), 3, 1, 1.0f, 10, 2, 40);
    EXPECT_EQ(IntParam(Only(), "playtime"), 7) << "seconds since the game scene was entered";
    EXPECT_EQ(IntParam(Only(), "currency"), 40);
}

TEST_F(AnalyticHelperTest, TheUnlockTextFollowsTheLevelThenThePriceType) {
    struct Case {
        // Level 0 decides alone: GOLD gives "Default" there and "Currency - Soft" at level 3. STAR
        // and NONE have no text of their own above level 0.
        int level;
        Currency price;
        const char *unlock; // "<missing>": the key is left out
    } cases[] = {
        {0, Currency::GOLD, "Default"},         {0, Currency::NONE, "Default"},
        {3, Currency::GOLD, "Currency - Soft"}, {3, Currency::DIAMOND, "Currency - Hard"},
        {3, Currency::AV, "Progression"},       {3, Currency::ADS, "Ad"},
        {3, Currency::STAR, "<missing>"},       {3, Currency::NONE, "<missing>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(fmt::format("level {} {}", c.level, CurrencyName(c.price)));
        services->analytics().Clear();
        AnalyticHelper::Song_Start(SongOf(c.level, c.price));
        EXPECT_EQ(TextParam(Only(), "unlock"), c.unlock);
        // Checks that the key is really left out and not sent empty: without unlock only location,
        // name and level remain.
        EXPECT_EQ(Only().parameters.size(), std::string(c.unlock) == "<missing>" ? 3u : 4u);
    }
}

TEST_F(AnalyticHelperTest, AdvertStepsCountInTheUserPropertiesExceptRequests) {
    // show comes twice, so its count of 2 cannot be mistaken for the 1 of click or finish. request
    // comes first and must not raise any of the counts checked below.
    for (Click_Show step :
         {Click_Show::request, Click_Show::click, Click_Show::show, Click_Show::show, Click_Show::finish}) {
        AnalyticHelper::VideoAds(step, VIDEOREWARD::BUY_ITEM);
        AnalyticHelper::FullAds(step);
    }
    const UserProperties &record = *AnalyticHelper::userProperties;
    EXPECT_EQ(record.videoads_click, 1);
    EXPECT_EQ(record.videoads_show, 2);
    EXPECT_EQ(record.videoads_finish, 1);
    EXPECT_EQ(record.fullads_click, 1);
    EXPECT_EQ(record.fullads_show, 2);
    EXPECT_EQ(record.fullads_finish, 1);
}

TEST_F(AnalyticHelperTest, AResumeAfterMoreThanThirtyMinutesAwayStartsANewSession) {
    ASSERT_EQ(analytics->sessionID, 0) << "no session before the remote configuration ends a load";
    Pause();
    // Exactly 1800 s. The limit itself still belongs to the old session, so one second more is
    // needed for a new one.
    runner.clock().Advance(30 * 60);
    Resume();
    EXPECT_EQ(analytics->sessionID, 0) << "exactly 30 minutes away: the session goes on";
    // Without a new session no number has been stored, which is why the key must be missing and
    // not just 0.
    EXPECT_FALSE(prefs().HasKey(ANALYTIC_STRING::SESSION_ID));

    Pause();
    runner.clock().Advance(30 * 60 + 1);
    Resume();
    EXPECT_EQ(analytics->sessionID, 1) << "30 minutes and 1 second: a new one";
    EXPECT_EQ(prefs().GetInt(ANALYTIC_STRING::SESSION_ID, -1), 1);
    // A new session starts its duration from zero.
    EXPECT_EQ(analytics->sessionDuration, 0);

    // Time away counts from the pause, not from the last new session.
    runner.clock().Advance(20 * 60);
    Pause();
    // 40 minutes have gone by since the session began, but only 20 of them away, which is under
    // the limit.
    runner.clock().Advance(20 * 60);
    Resume();
    EXPECT_EQ(analytics->sessionID, 1);
}

TEST_F(AnalyticHelperTest, TheRemoteLoadCountsSessionsFromTheStoredNumber) {
    profile->SetIntValue("PlayerGold", 120);
    analytics->GameLoaded(true);
    EXPECT_EQ(analytics->sessionID, 1);
    EXPECT_EQ(prefs().GetInt(ANALYTIC_STRING::SESSION_ID, -1), 1);
    // The player already has 120 gold, yet the amounts noted at a session's start stay 0 on the
    // first one.
    EXPECT_EQ(AnalyticHelper::userProperties->ccol_gold, 0) << "the first session starts nothing";

    // The next launch: the stored number goes on, and the session notes what the player has.
    analytics->sessionID = 0;
    // Set before the load, because the second session copies the star total into scol as it
    // starts.
    AchievementData::SetInt(AchievementType::TOTAL_STAR, 14);
    analytics->GameLoaded(false);
    // The number in memory was set to 0, so 2 can only come from the stored 1 plus one.
    EXPECT_EQ(analytics->sessionID, 2);
    EXPECT_EQ(AnalyticHelper::userProperties->ccol_gold, 120);
    EXPECT_EQ(AnalyticHelper::userProperties->ccol_diamond, profile->Diamond);
    EXPECT_EQ(AnalyticHelper::userProperties->scol, 14);
}

TEST_F(AnalyticHelperTest, APauseStoresTheSessionAndTheUserPropertyRecordInItsOrder) {
    runner.Step(); // the advertising id arrives: the device's id, as ad tracking is limited
    profile->SetIntValue("PlayerGold", 120);
    profile->SetIntValue("PlayerDiamond", 7);
    profile->UnlockLevel("city_lights.mp3");
    AchievementData::SetInt(AchievementType::TOTAL_STAR, 14);
    AchievementData::SetInt(AchievementType::SONG_START, 5);
    AchievementData::SetInt(AchievementType::SONG_END, 2);
    GameTime::Instance->CountTime = 90;
    AnalyticHelper::VideoAds(Click_Show::show, VIDEOREWARD::BUY_ITEM);
    // Read from the profile instead of written as a number, so the test does not depend on how
    // many songs a new profile already has. The record uses it twice, as lvl and as song_buy.
    const int unlocked = static_cast<int>(profile->UnlockedLevel.size());

    // The fraction is there to show that 75.7 s is cut to 75, not rounded to 76.
    runner.clock().Advance(75.7);
    Pause();
    EXPECT_EQ(analytics->sessionDuration, 75) << "whole seconds since the resume";
    EXPECT_FLOAT_EQ(prefs().GetFloat(ANALYTIC_STRING::SESSION_DURATION, -1), 75.0f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(ANALYTIC_STRING::SESSION_PLAY, -1), 0.0f);

    // fmt reads a doubled brace as one literal brace, and {0} puts the same number in both places.
    // The ccol fields are 0 because no session start has noted the amounts, while the cown fields
    // hold what the player has at the pause. The comparison is on the whole text, so a field in
    // another place fails it.
    const std::string expected = fmt::format(
        R"({{"ab":"","bannerads_click":0,"bannerads_show":0,"ccol_gold":0,"ccol_diamond":0,"cown_gold":120,)"
        R"("cown_diamond":7,"fullads_click":0,"fullads_finish":0,"fullads_show":0,"iapltv":0,"lvl":{0},)"
        R"("play_time":0,"scol":0,"screen":"POPUP_CLOSE","session":0,"session_duration":75,"song_buy":{0},)"
        R"("song_end":2,"song_start":5,"sown":14,"total_time":90,"uid":"local-device","videoads_click":0,)"
        R"("videoads_finish":0,"videoads_show":1}})",
        unlocked);
    EXPECT_EQ(prefs().GetString(ANALYTIC_STRING::USER_PROPERTIES, ""), expected);

    const auto &sent = services->analytics().UserProperties();
    // The same 26 fields go to the sink as pairs of text, in the order of the stored record; the
    // indexes below rely on that, with cown_gold sixth and screen fifteenth.
    ASSERT_EQ(sent.size(), 26u);
    EXPECT_EQ(sent.front(), (std::pair<std::string, std::string>{"ab", ""}));
    EXPECT_EQ(sent[5], (std::pair<std::string, std::string>{"cown_gold", "120"}));
    EXPECT_EQ(sent[14], (std::pair<std::string, std::string>{"screen", "POPUP_CLOSE"}));
    EXPECT_EQ(sent.back(), (std::pair<std::string, std::string>{"videoads_show", "1"}));

    // A second pause adds to the session's duration.
    Resume();
    runner.clock().Advance(10);
    Pause();
    // The second pause adds the 10 s since the resume to the 75 already counted.
    EXPECT_EQ(analytics->sessionDuration, 85);
}

TEST_F(AnalyticHelperTest, TheStoredRecordIsReadBackAndAnUnreadableOneStartsAfresh) {
    UserProperties stored;
    stored.uid = "ad-1234";
    stored.ab = "B";
    stored.iapltv = 3;
    prefs().SetString(ANALYTIC_STRING::USER_PROPERTIES, DumpJson(stored.ToJson()));
    // Loaded before the frame runs, because the frame is what brings the device's own id, and that
    // one must not replace the stored ad-1234.
    AnalyticHelper::userProperties = UserProperties::Load();
    runner.Step();
    EXPECT_EQ(AnalyticHelper::userProperties->uid, "ad-1234") << "a stored id stays";
    EXPECT_EQ(AnalyticHelper::userProperties->ab, "B");
    EXPECT_EQ(AnalyticHelper::userProperties->iapltv, 3);

    // A record saved before the id came has none: the id that comes now is taken.
    stored.uid.clear();
    prefs().SetString(ANALYTIC_STRING::USER_PROPERTIES, DumpJson(stored.ToJson()));
    AnalyticHelper::userProperties = UserProperties::Load();
    runner.Step();
    EXPECT_EQ(AnalyticHelper::userProperties->uid, "local-device");

    // A JSON object that is cut off, valid JSON that is not an object, and text that is no JSON at
    // all.
    for (const char *text : {"{\"ab\": 1", "[1, 2]", "not json"}) {
        SCOPED_TRACE(text);
        prefs().SetString(ANALYTIC_STRING::USER_PROPERTIES, text);
        UserProperties fresh = UserProperties::Load();
        // The records are compared through their JSON text, which covers all the stored fields at
        // once. A half-read record would differ from the default one.
        EXPECT_EQ(DumpJson(fresh.ToJson()), DumpJson(UserProperties{}.ToJson()));
    }
}

TEST_F(AnalyticHelperTest, EventsNeedNoInstance) {
    app->Destroy();
    // The instance goes away only after a frame, so the step has to come before the check.
    runner.Step();
    ASSERT_EQ(AnalyticHelper::instance, nullptr);
    // The senders are static and must work without the service object; the location still has a
    // value then, POPUP_CLOSE.
    AnalyticHelper::VideoAds(Click_Show::click, VIDEOREWARD::TRYPLAY);
    EXPECT_EQ(TextParam(Only(), "location"), "POPUP_CLOSE");
    EXPECT_EQ(TextParam(Only(), "reward"), "TRYPLAY");
}

} // namespace hr::test
