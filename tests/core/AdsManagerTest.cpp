// The advert service: the reward dispatch (each kind to its screen, once; at once while adverts
// are off), a rewarded advert's completion (skipped, completed, repeated, late), the current shop
// row, the play-time clock around an advert, and the interstitial pacing of the network path.

#include "core/AdsManager.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/GameTime.h"
#include "menus/HomeController.h"
#include "platform/services/Adverts.h"
#include "platform/services/LocalAdverts.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/Services.h"
#include "progression/ChallengeUI.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "progression/NoteEventUI.h"
#include "shop/DailyReward.h"
#include "shop/MisteryBoxReward.h"
#include "shop/ShopManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "tests/core/AppServicesFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace hr::test {
namespace {

// A row paid for with one advert that earns 100 gold. Tests tell the rows apart by their id.
ShopItem Row(int id, const char *name) {
    ShopItem row;
    row.Id = id;
    row.Name = name;
    row.EarnType = Currency::GOLD;
    row.Earn = 100;
    row.PriceType = Currency::ADS;
    row.Price = 1;
    return row;
}

// Every screen an advert can reward, open (the home scene's and the run's at once: the dispatch
// looks only at which exist).
class AdsManagerTest : public AppServicesFixture {
protected:
    static constexpr int kAdvertBall = 7;
    static constexpr int kAdvertRoad = 4;
    // Counts copies of the id instead of asking whether it is there, so a ball or road unlocked
    // twice would read 2 and fail the comparison.
    static int Owned(const std::vector<int> &ids, int id) {
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }

    AdsManagerTest() {
        // All the screens sit on one node, so that a test can take them all away by destroying it.
        screens = runner.engine().CreateNode("Screens");
        shop = screens->AddComponent<ShopManager>();
        // The tiles the unlock adverts pay for.
        shop->selectedBallId = kAdvertBall;
        shop->selectedBallItem = ShopItem{.Id = 7, .Name = "Cherry Ball", .EarnType = Currency::BALL,
                                          .Earn = kAdvertBall, .PriceType = Currency::ADS, .Price = 1,
                                          .ShopType = ::ShopType::BALL};
        shop->selectedRoadId = kAdvertRoad;
        // Id 27 is the shop row and Earn 4 is the road. Counts looks for 4 among the unlocked
        // roads, so unlocking by the row's id would not pass.
        shop->selectedRoadItem = ShopItem{.Id = 27, .Name = "Ice Road", .EarnType = Currency::ROAD,
                                          .Earn = kAdvertRoad, .PriceType = Currency::ADS, .Price = 1,
                                          .ShopType = ::ShopType::ROAD};
        challenge = screens->AddComponent<ChallengeUI>();
        gift = screens->AddComponent<DailyReward>();
        results = screens->AddComponent<EndGame>();
        box = screens->AddComponent<MisteryBoxReward>();
        event = screens->AddComponent<NoteEventUI>();
        home = screens->AddComponent<HomeController>();
        music = screens->AddComponent<SuperpoweredSDK>();
        Song city;
        city.Level = 2;
        city.Path = "city_lights.mp3";
        city.Name = "City Lights";
        // Index 0 is the song the try-play case selects, and index 1 is the one the pending unlock
        // advert names by its path, city_lights.mp3.
        GSetting::ListSong = {Song{}, city};
        GSetting::ListSong[0].Path = "hueroll_first.mp3";
    }

    // What every handler has been asked so far.
    std::map<std::string, int> Counts() const {
        // The keys are plain labels that must match those in the tests' expected maps. Some values
        // are call counters on the screens, others are read from real state such as the profile's
        // lists, so the two kinds can only be compared as differences between two snapshots.
        return {
            {"UISupport::OnPayFinish", static_cast<int>(ui.paidItems.size())},
            {"ShopManager::OnBallUnlockAdsDone", Owned(profile->UnlockedBall, kAdvertBall)},
            {"ShopManager::OnRoadUnlockAdsDone", Owned(profile->UnlockedRoad, kAdvertRoad)},
            {"ChallengeUI::OnUnlockLevelDone", challenge->unlockLevelDoneCalls},
            {"ChallengeUI::OnDoubleRewardsAdsDone", challenge->doubleRewardsAdsDoneCalls},
            {"ContinuePlay::OnAdsDone", OfferClosed() ? 1 : 0},
            // A paid doubling claims the day's gift.
            {"DailyReward::OnRewardAdsDone", profile->DailyGiftReceived + 1},
            {"EndGame::OnTryPlayReplayAdsDone", results->tryPlayReplayAdsDoneCalls},
            {"EndGame::OnNewSongUnlockAdsDone", results->newSongUnlockAdsDoneCalls},
            {"MisteryBoxReward::OnMisteryOpenAdsDone", box->misteryOpenAdsDoneCalls},
            {"MisteryBoxReward::OnMisteryX2AdsDone", box->misteryX2AdsDoneCalls},
            {"NoteEventUI::OnAdsDone", event->adsDoneCalls},
            {"HomeController::LoadSong", static_cast<int>(home->loadSongCalls.size())},
            {"UISupport::LoadLevel", static_cast<int>(ui.loadedLevels.size())},
            {"PlayerData::UnlockedLevel", static_cast<int>(profile->UnlockedLevel.size())},
            {"UNLOCK_SONG_BY_ADS", AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS)},
            {"SuperpoweredSDK::SmoothStop", music->smoothStopCalls},
        };
    }
    // The handlers whose count moved since `before`, with how far.
    std::map<std::string, int> Moved(const std::map<std::string, int> &before) const {
        // Handlers that did not move are left out. Comparing the result with an expected map
        // therefore also proves that no other listed handler was reached. Both snapshots come from
        // Counts, so at() finds each name.
        std::map<std::string, int> moved;
        for (const auto &[name, count] : Counts())
            if (count != before.at(name))
                moved[name] = count - before.at(name);
        return moved;
    }
    // Makes a revive offer (not opened: it does not count down). Its paid advert decides it at
    // once (OnAdsDone); it closes over its move time.
    void OpenOffer() {
        offer = runner.engine().CreateNode("ContinuePlay")->AddComponent<ContinuePlay>();
        offerOpened = true;
    }
    // An empty offer can mean that none was made yet or that it has closed and gone; offerOpened
    // tells these apart, so the count starts at 0 and goes to 1 only once an offer has been
    // decided.
    bool OfferClosed() const { return offerOpened && (!offer || offer->Decided()); }
    // Runs frames until the advert on screen has ended (its countdown is 0.5 s of real time).
    void FinishAdvert() { runner.StepSeconds(1.0); }

    Node *screens = nullptr;
    ShopManager *shop = nullptr;
    ChallengeUI *challenge = nullptr;
    // Held through a Ref and not a raw pointer like the screens, because the offer closes by
    // itself while frames run and may be gone when Counts looks at it.
    hr::Ref<ContinuePlay> offer;
    bool offerOpened = false;
    DailyReward *gift = nullptr;
    EndGame *results = nullptr;
    MisteryBoxReward *box = nullptr;
    NoteEventUI *event = nullptr;
    HomeController *home = nullptr;
    SuperpoweredSDK *music = nullptr;
};

// An advert package that keeps each show's completion for the test to call, as often as it likes.
class HeldAdverts final : public Adverts {
public:
    void Initialise() override {}
    bool IsRewardedReady() const override { return true; }
    bool IsInterstitialReady() const override { return true; }
    // The completion is stored without being called, so the service goes on waiting until the test
    // ends the advert itself.
    void ShowRewarded(RewardedDone done) override { held.push_back(std::move(done)); }
    // Interstitials are not held: they close within the call.
    void ShowInterstitial(InterstitialClosed closed) override { closed(); }
    std::vector<RewardedDone> held;
};

// An advert network that counts what it is asked.
class CountingNetwork final : public AdNetwork {
public:
    // The calls are only counted and no event comes back, so a test that needs the advert to close
    // must call InterstitialAdClosedEvent itself.
    void init() override { ++inits; }
    void cacheInterstitialVideo() override { ++interstitialsCached; }
    void showInterstitialVideo() override { ++interstitialsShown; }
    int inits = 0;
    int interstitialsCached = 0;
    int interstitialsShown = 0;
};

} // namespace

TEST_F(AdsManagerTest, WithAdvertsOffEachRewardReachesItsHandlerAtOnceAndOnce) {
    GSetting::IsActiveAds = false;
    struct Case {
        VIDEOREWARD kind;
        // May be empty, for a kind that needs no preparation.
        std::function<void()> setUp;
        // The exact set of handlers that must move, and by how much. An empty map means that the
        // kind gives nothing.
        std::map<std::string, int> moved;
    };
    const std::vector<Case> cases = {
        {VIDEOREWARD::BUY_ITEM, nullptr, {{"UISupport::OnPayFinish", 1}}},
        {VIDEOREWARD::UNLOCK_BALL, nullptr, {{"ShopManager::OnBallUnlockAdsDone", 1}}},
        {VIDEOREWARD::UNLOCK_ROAD, nullptr, {{"ShopManager::OnRoadUnlockAdsDone", 1}}},
        {VIDEOREWARD::UNLOCK_SONG, [&] { challenge->isWaitAdsUnlock = true; }, {{"ChallengeUI::OnUnlockLevelDone", 1}}},
        // Not for the challenge window: the song of the pending unlock advert is unlocked and,
        // on the home scene, played (a play that spends a life: the change to the game scene).
        {VIDEOREWARD::UNLOCK_SONG,
         [&] { ui.videoUnlockLevel = "city_lights.mp3"; },
         {{"PlayerData::UnlockedLevel", 1},
          {"UNLOCK_SONG_BY_ADS", 1},
          {"HomeController::LoadSong", 1},
          {"UISupport::LoadLevel", 1},
          {"SuperpoweredSDK::SmoothStop", 1}}},
        {VIDEOREWARD::CONTINUE, [&] { OpenOffer(); }, {{"ContinuePlay::OnAdsDone", 1}}},
        {VIDEOREWARD::X2_DIAMOND, nullptr, {{"DailyReward::OnRewardAdsDone", 1}}},
        {VIDEOREWARD::TRYPLAY,
         [] { GSetting::SelectedId = 0; },
         {{"UISupport::LoadLevel", 1}, {"SuperpoweredSDK::SmoothStop", 1}}},
        {VIDEOREWARD::TRYPLAY_REPLAY, nullptr, {{"EndGame::OnTryPlayReplayAdsDone", 1}}},
        {VIDEOREWARD::MISTERY_OPEN, nullptr, {{"MisteryBoxReward::OnMisteryOpenAdsDone", 1}}},
        {VIDEOREWARD::MISTERY_X2, nullptr, {{"MisteryBoxReward::OnMisteryX2AdsDone", 1}}},
        {VIDEOREWARD::NEW_SONG_UNLOCK, nullptr, {{"EndGame::OnNewSongUnlockAdsDone", 1}}},
        {VIDEOREWARD::X2_CHALLENGE, nullptr, {{"ChallengeUI::OnDoubleRewardsAdsDone", 1}}},
        {VIDEOREWARD::X2_NOTE_EVENT, nullptr, {{"NoteEventUI::OnAdsDone", 1}}},
        {VIDEOREWARD::UNLOCK_THEME, nullptr, {}},
        {VIDEOREWARD::GET_DIAMOND, nullptr, {}},
        {VIDEOREWARD::SKIPABLE_ENDGAME, nullptr, {}},
        {VIDEOREWARD::SKIPABLE, nullptr, {}},
        {VIDEOREWARD::TEST, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(VideoRewardName(c.kind)));
        // Calling an empty std::function throws, hence the check.
        if (c.setUp)
            c.setUp();
        // Taken after setUp, so that what the preparation changes is not counted as part of the
        // reward.
        auto before = Counts();
        std::optional<ShopItem> row;
        // Only BUY_ITEM is paid from a row; the other kinds are asked for with an empty one.
        if (c.kind == VIDEOREWARD::BUY_ITEM)
            row = Row(7, "Gold pack");
        ads->ShowRewardAds(c.kind, nullptr, true, row);
        // No frame has run since the request, so a reward put off to a later frame would fail
        // here.
        EXPECT_EQ(Moved(before), c.moved) << "given at once, without a frame";
        EXPECT_EQ(services->adverts().RewardedShown(), 0) << "no advert is shown";
        EXPECT_TRUE(GameTime::Instance->isCount) << "the play-time clock runs on";
        EXPECT_EQ(LastEvent("videoads_request"), nullptr);
        EXPECT_TRUE(log.Contains(VideoRewardName(c.kind))) << "the kind is logged";
        runner.Step(2);
        // Measured against the same snapshot as before the two frames, so a second grant would
        // turn a 1 into a 2.
        EXPECT_TRUE(Moved(before) == c.moved) << "and nothing more comes later";
        // The two UNLOCK_SONG cases differ only in this state. Left set, the flag would send the
        // second one to the challenge window instead of the waiting song, and a path left behind
        // would reach later cases.
        challenge->isWaitAdsUnlock = false;
        ui.videoUnlockLevel.clear();
    }
    // The checks from here on look at what the whole series of cases has left behind, so they
    // depend on which cases ran.
    EXPECT_TRUE(GSetting::IsTryPlay);
    EXPECT_EQ(GSetting::TryPlayCount, 0) << "TryPlayPerAds (1) - 1";
    EXPECT_EQ(profile->LastSongId, "hueroll_first.mp3") << "the selected song becomes the last song";
    // One load comes from the song unlocked by advert and one from the try-play. The other kinds
    // load no level.
    EXPECT_EQ(ui.loadedLevels, (std::vector<std::string>{"2.Game", "2.Game"}));
    const auto *bought = LastEvent("item_buy");
    ASSERT_NE(bought, nullptr);
    // The event carries the song's Name, while the unlock itself was asked for by path.
    EXPECT_EQ(TextParam(*bought, "name"), "City Lights");
    EXPECT_EQ(TextParam(*bought, "get_type"), "ADS");
}

TEST_F(AdsManagerTest, ARewardForAScreenThatIsGoneGivesNothing) {
    screens->Destroy();
    // The node is gone only once a frame has run; the assertion below makes sure of it before any
    // reward is sent.
    runner.Step();
    ASSERT_EQ(MisteryBoxReward::Instance, nullptr);
    for (VIDEOREWARD kind : {VIDEOREWARD::UNLOCK_BALL, VIDEOREWARD::CONTINUE, VIDEOREWARD::X2_DIAMOND,
                             VIDEOREWARD::TRYPLAY_REPLAY, VIDEOREWARD::MISTERY_OPEN, VIDEOREWARD::MISTERY_X2,
                             VIDEOREWARD::NEW_SONG_UNLOCK, VIDEOREWARD::X2_CHALLENGE, VIDEOREWARD::X2_NOTE_EVENT}) {
        SCOPED_TRACE(std::string(VideoRewardName(kind)));
        // Without this the warning logged for the first kind would satisfy the check for all the
        // later ones.
        log.Clear();
        // Goes straight to the dispatch, without an advert before it.
        ads->Reward(kind);
        EXPECT_TRUE(log.Contains("nothing is given", LogLevel::Warning));
    }
    // An unlock advert with no song waiting for it unlocks nothing (no empty item in the list).
    ads->Reward(VIDEOREWARD::UNLOCK_SONG);
    EXPECT_TRUE(profile->UnlockedLevel.empty());
    // With no current row, BUY_ITEM gives nothing.
    ads->Reward(VIDEOREWARD::BUY_ITEM);
    EXPECT_TRUE(ui.paidItems.empty());
}

TEST_F(AdsManagerTest, ASkippedAdvertGrantsNothingAndLeavesTheClockPaused) {
    GSetting::IsActiveAds = true;
    // Sets how the next advert ends, so it has to come before the request.
    services->adverts().ScriptNext(LocalAdverts::Outcome::Skip);
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, Row(3, "Diamonds"));
    const auto *request = LastEvent("videoads_request");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(TextParam(*request, "location"), "POPUP_CLOSE");
    EXPECT_EQ(TextParam(*request, "reward"), "BUY_ITEM");
    EXPECT_EQ(ui.videoReward, VIDEOREWARD::BUY_ITEM);
    EXPECT_FALSE(GameTime::Instance->isCount) << "paused while the advert is up";
    EXPECT_EQ(services->adverts().RewardedShown(), 1);

    FinishAdvert();
    EXPECT_TRUE(log.Contains("Closed rewarded from: local -> Completed False"));
    EXPECT_TRUE(ui.paidItems.empty());
    EXPECT_FALSE(GameTime::Instance->isCount) << "until the waiting overlay is hidden";
    // After a skip the clock waits for the overlay to be hidden. A completed advert starts it
    // again along with the reward, as the next test shows.
    UISupport::HideOverlay();
    EXPECT_TRUE(GameTime::Instance->isCount);
}

TEST_F(AdsManagerTest, ACompletedAdvertGrantsItsRowOnceAndTheRowIsForgotten) {
    GSetting::IsActiveAds = true;
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, Row(3, "Diamonds"));
    FinishAdvert();
    EXPECT_TRUE(log.Contains("Closed rewarded from: local -> Completed True"));
    ASSERT_EQ(ui.paidItems.size(), 1u);
    EXPECT_EQ(ui.paidItems[0].Id, 3);
    EXPECT_TRUE(GameTime::Instance->isCount) << "the clock goes on with the reward";
    // The grant uses up the waiting row, which is what keeps the next two attempts from paying it
    // again.
    EXPECT_FALSE(ads->currItem.has_value());

    // A later advert that names no row pays for nothing: the granted row is not granted again.
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, false, std::nullopt);
    FinishAdvert();
    EXPECT_EQ(ui.paidItems.size(), 1u);
    GSetting::IsActiveAds = false;
    // The same holds for a reward that is sent directly: with no row waiting there is nothing to
    // pay.
    ads->Reward(VIDEOREWARD::BUY_ITEM);
    EXPECT_EQ(ui.paidItems.size(), 1u);
}

TEST_F(AdsManagerTest, ARetryThatNamesNoRowPaysForTheRowStillWaiting) {
    GSetting::IsActiveAds = true;
    // Only the first advert is scripted to be skipped; the retry runs to its normal, completed
    // end.
    services->adverts().ScriptNext(LocalAdverts::Outcome::Skip);
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, Row(5, "Lives"));
    FinishAdvert();
    // A skip grants nothing and so keeps row 5 waiting, for the retry to find.
    ASSERT_TRUE(ui.paidItems.empty());
    ads->WatingRewardedVideo(); // shows the same kind again after 3 s
    // The retry's advert opens at 3 s and needs 0.5 s, so at 3.1 s it is up but not finished.
    // FinishAdvert then carries the time to 4.1 s, past its end.
    runner.StepSeconds(3.1);
    EXPECT_EQ(ui.hideOverlayCalls, 1);
    FinishAdvert();
    ASSERT_EQ(ui.paidItems.size(), 1u);
    EXPECT_EQ(ui.paidItems[0].Id, 5);
}

TEST_F(AdsManagerTest, ARepeatedOrLateCompletionGivesNothingMore) {
    HeldAdverts held;
    // Copies the running set and swaps only the adverts, so the other services stay the same. The
    // previous set goes back at the end because held is a local object and must not stay installed
    // after the test.
    Services set = services->View();
    set.adverts = &held;
    Services previous = Services::Install(set);
    GSetting::IsActiveAds = true;

    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, Row(1, "Gold"));
    // The second request comes before the first has ended, and its row 2 takes the place of row 1
    // as the waiting one.
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, Row(2, "More gold"));
    ASSERT_EQ(held.held.size(), 2u);
    held.held[1](true, "net");
    // The same completion a second time: it must be refused as a repeat, whether or not a row is
    // waiting.
    held.held[1](true, "net");
    ASSERT_EQ(ui.paidItems.size(), 1u) << "the repeat is refused";
    EXPECT_EQ(ui.paidItems[0].Id, 2);
    EXPECT_TRUE(log.Contains("ended again", LogLevel::Warning));
    // The first request's completion comes late: its row was replaced and granted already.
    held.held[0](true, "net");
    EXPECT_EQ(ui.paidItems.size(), 1u);

    // A completion after the service is gone is dropped.
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, Row(4, "Road"));
    ASSERT_EQ(held.held.size(), 3u);
    // The test still holds the third completion while the service that asked for it is destroyed,
    // so the callback outlives the service and has to notice that by itself.
    app->Destroy();
    runner.Step();
    ASSERT_EQ(AdsManager::instance, nullptr);
    held.held[2](true, "net");
    EXPECT_EQ(ui.paidItems.size(), 1u);
    EXPECT_TRUE(log.Contains("after the advert service was gone"));
    // Puts back the set that was installed before the test, while held still exists.
    Services::Install(previous);
}

TEST_F(AdsManagerTest, InterstitialsComeEveryTenGamesOrOnceTheirDelayHasPassed) {
    GSetting::IsActiveAds = true;
    CountingNetwork *network = app->AddComponent<CountingNetwork>();
    // The network must be in place before Init, which initialises it and caches the first
    // interstitial.
    ads->mainAdn = network;
    ads->Init();
    EXPECT_EQ(network->inits, 1);
    EXPECT_EQ(network->interstitialsCached, 1) << "the first load caches one";
    ads->SetNextAdsTime(0); // 30 s from now

    // No time passes in the loop, so the 30 s delay cannot be over and only the count of games
    // matters. After nine requests it is one short.
    for (int game = 1; game <= 9; ++game)
        ads->RequestInterstitialVideo();
    EXPECT_EQ(network->interstitialsShown, 0);
    ads->RequestInterstitialVideo();
    EXPECT_EQ(network->interstitialsShown, 1) << "the tenth game";
    EXPECT_EQ(ads->interstitialType, VIDEOREWARD::SKIPABLE_ENDGAME);
    ASSERT_NE(LastEvent("fullads_show"), nullptr);

    // The network here reports nothing, so the test closes the advert itself. That is what resets
    // the count and starts a new delay.
    ads->InterstitialAdClosedEvent(); // 30 s until the next, and the count starts again
    EXPECT_EQ(ads->nextGameCount, 0);
    // The first game of the new count with no time gone by: neither condition holds.
    ads->RequestInterstitialVideo();
    EXPECT_EQ(network->interstitialsShown, 1);
    // 31 s is just past the 30 s delay. The request after it is only the second of the new count,
    // far from ten, so the delay alone must bring the advert.
    runner.StepSeconds(31);
    ads->RequestInterstitialVideo();
    EXPECT_EQ(network->interstitialsShown, 2) << "the delay has passed";

    profile->SetVIP(true);
    // Lets the delay run out again, so that being a VIP is the only thing left to hold the advert
    // back.
    runner.StepSeconds(31);
    ads->RequestInterstitialVideo();
    EXPECT_EQ(network->interstitialsShown, 2) << "never for a VIP";
}

} // namespace hr::test
