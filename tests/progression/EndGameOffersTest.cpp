// The results screen's offers, worked by taps: the interstitial rule, the next-song offer and its
// unlock, the songs unlocked by stars, the try texts and replay by advert, share and the event
// song's purchase.

#include "progression/EndGame.h"

#include "core/AdsManager.h"
#include "core/LocalizationManager.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/LocalAdverts.h"
#include "platform/services/LocalPurchases.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "progression/EventSongPurchase.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "shell/ScreenShot.h"
#include "shop/InAppPurchaser.h"
#include "shop/MisteryBoxReward.h"
#include "shop/PremiumShop.h"
#include "tests/run/RunFixture.h"

#include <algorithm>

namespace hr::test {
namespace {

// The song at index 0 of the list, and the one every run here is played on; songs that a test adds
// start at index 1.
constexpr const char *kSong = "test_song.mp3";

// Fills just the fields that the offers are tested on. A test that needs a star unlock sets
// SongUnlock on the result.
Song Priced(const char *path, const char *name, Currency type, int price) {
    Song s;
    s.Path = path;
    s.Name = name;
    s.PriceType = type;
    s.Price = price;
    return s;
}

// EndRun puts the road's clock where the wanted stars are earned, Open brings up the results and
// ends a starting interstitial, and then Tap, Visible and TextOf work the screen by path.
// LoadedGame tells whether a tap went on to a new run.
class EndGameOffers : public RunFixture {
protected:
    void SetUp() override {
        GSetting::SelectedPath = kSong;
        GSetting::SelectedId = 0;
        // The counter is static and carries over between tests, while the interstitial pacing
        // depends on whether it is odd or even. It is cleared here and again in TearDown.
        EndGame::loadCount = 0;
        LoadGame();
        ASSERT_TRUE(PrepareRoad());
        // Gives the road three sections whose times decide the stars. The clocks 5, 15 and 30 used
        // by EndRun fall inside the first, second and third section and stand for 0, 1 and 2
        // stars.
        road().ListSplineSettings.assign(3, SplineSetting{});
        const float spans[3][2] = {{0, 9.5f}, {10.5f, 19.5f}, {20.5f, 67}};
        for (size_t i = 0; i < 3; ++i) {
            road().ListSplineSettings[i].StartTime = spans[i][0];
            road().ListSplineSettings[i].EndTime = spans[i][1];
        }
    }
    void TearDown() override { EndGame::loadCount = 0; }
    // Takes 0 to 3 stars. The clock for three stars, 60, is still inside the third section, so it
    // is isWin that makes the difference between two and three. The array has no entry for 3, and
    // the condition keeps it from being read there.
    void EndRun(int stars) {
        const float clocks[3] = {5, 15, 30};
        game().isWin = stars == 3;
        road().positionTimer = stars == 3 ? 60 : clocks[stars];
        ASSERT_EQ(game().GetStar(), stars);
    }
    // The results open and their window has faded in.
    void Open() {
        game().isShowEndGame = true;
        // Init can be called again on the same screen, which the table tests rely on when they
        // open the results once for each case.
        screen().Init();
        runner.StepSeconds(0.3);
        adverts().FinishNow(); // an interstitial at the start ends at once
        runner.Step();
    }
    EndGame &screen() const { return *EndGame::Instance; }
    bool Visible(const std::string &path) const { return driver.IsVisible("EndGame/Window/" + path); }
    void Tap(const std::string &path) {
        // The mystery box window is addressed from the top, not under the results window, so its
        // paths are passed on unchanged.
        Status tapped = driver.Click(path.starts_with("MisteryBoxReward") ? path : "EndGame/Window/" + path);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }
    std::string TextOf(const std::string &path) const {
        Node *n = driver.Find("EndGame/Window/" + path);
        return n && n->GetComponent<Text>() ? n->GetComponent<Text>()->text : "<none>";
    }
    bool Unlocked(const std::string &path) const {
        return std::ranges::find(profile->UnlockedLevel, path) != profile->UnlockedLevel.end();
    }
    LocalAdverts &adverts() { return services->adverts(); }
    // The advert flow's reward dispatch, as a completion routed through it arrives.
    void Dispatch(VIDEOREWARD reward) {
        if (!adsNode)
            adsNode = runner.engine().CreateNode("Ads");
        AdsManager *flow = adsNode->GetComponent<AdsManager>();
        if (!flow)
            flow = adsNode->AddComponent<AdsManager>();
        flow->Reward(reward);
    }
    Node *adsNode = nullptr;
    bool LoadedGame() const { return !ui->loadedLevels.empty() && ui->loadedLevels.back() == "2.Game"; }

    // The driver steps the fixture's own runner, so taps act on the same game whose clock the
    // tests advance.
    UiDriver driver{runner.engine(), [this] { runner.Step(); }};
};

// A plain screen is paced: an even count shows an interstitial at the start, and the count goes up
// either way. Boxes move the advert behind their window, and an advert revive alone suppresses it;
// both leave the count as it was. With its switch off, a box or a revive is paced like a plain
// screen, so a revive at count 3 shows none and leaves 4.
TEST_F(EndGameOffers, TheInterstitialRule) {
    enum When { START, AFTER_BOX, NONE };
    struct Case {
        const char *what;
        bool boxes, revive;
        int loadCount;
        bool boxAdvert; // the box was claimed through an advert
        int noAdsWhenBox, noAdsWhenRevive;
        When when;
        int loadCountAfter;
    } cases[] = {
        {"plain screen, even count: at the start", false, false, 0, false, 1, 1, START, 1},
        {"plain screen, odd count: none", false, false, 1, false, 1, 1, NONE, 2},
        {"boxes, no advert in the box window: after it", true, false, 0, false, 1, 1, AFTER_BOX, 0},
        {"boxes, an advert watched for them: none", true, false, 0, true, 1, 1, NONE, 0},
        {"an advert revive: none", false, true, 0, false, 1, 1, NONE, 0},
        {"boxes and an advert revive: after the box window", true, true, 1, false, 1, 1, AFTER_BOX, 1},
        {"boxes with their switch off: paced at the start", true, false, 0, false, 0, 1, START, 1},
        {"boxes with their switch off, odd count", true, false, 1, false, 0, 1, NONE, 2},
        {"revive with its switch off: paced", false, true, 2, false, 1, 0, START, 3},
        {"revive with its switch off, odd count", false, true, 3, false, 1, 0, NONE, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The count is set anew for every case, so the odd or even start does not depend on the
        // cases before it.
        EndGame::loadCount = c.loadCount;
        SetRemote(RemoteKey::NoAdsWhenEarnMisteryBox, c.noAdsWhenBox);
        SetRemote(RemoteKey::NoAdsWhenReviveAds, c.noAdsWhenRevive);
        SetRemote(RemoteKey::AdsOpenMisteryBox, c.boxAdvert ? 1 : 0);
        EndRun(1);
        game().misteryCount = c.boxes ? 1 : 0;
        screen().SetAdsCount(c.revive ? 1 : 0);
        // The advert service counts through the whole test, so each case works with differences
        // from this number.
        const int before = adverts().InterstitialsShown();
        Open();
        // Taken before the box window is touched, so that an advert shown after the box cannot be
        // mistaken for one at the start.
        const int atStart = adverts().InterstitialsShown() - before;
        int afterBox = 0;
        if (c.boxes) {
            Tap("MisteryBoxReward/Window/BtnOpenNowAds");
            // Long enough for the claim's advert to run to its end. It is a rewarded advert, not
            // an interstitial, so it has no part in the counts compared here.
            runner.StepSeconds(2.5); // the claim's advert, when there is one
            EXPECT_EQ(MisteryBoxReward::Instance->isRewardMisteryBoxAds, c.boxAdvert);
            Tap("MisteryBoxReward/Window/BtnCloseSub");
            // Read after the tap on close. The hand-back comes 1 s later and the interstitial 0.25
            // s after that, so 1.1 s must show none and 1.4 s may show one.
            const int beforeBox = adverts().InterstitialsShown();
            runner.StepSeconds(1.1); // the hand-back, 1 s after the close
            EXPECT_EQ(adverts().InterstitialsShown(), beforeBox) << "not before 0.25 s";
            runner.StepSeconds(0.3);
            afterBox = adverts().InterstitialsShown() - beforeBox;
        }
        EXPECT_EQ(atStart, c.when == START ? 1 : 0);
        EXPECT_EQ(afterBox, c.when == AFTER_BOX ? 1 : 0);
        EXPECT_EQ(EndGame::loadCount, c.loadCountAfter);
        adverts().FinishNow();
        // Lets the screen finish its timed steps before the next case calls Init on it.
        runner.StepSeconds(3);
    }
}

// The count runs on from 0 through seven screens: shown at 0, none at 1, unchanged by the box and
// the revive screen, shown at 2, none at 3, shown at 4, and 5 at the end.
TEST_F(EndGameOffers, WithTheDefaultsScreensOneThreeFiveOfThePlainOnesShowAnInterstitial) {
    SetRemote(RemoteKey::AdsOpenMisteryBox, 0);
    struct Screen {
        bool boxes, revive, shown;
    } screens[] = {
        {false, false, true}, {false, false, false}, {true, false, false}, {false, true, false},
        {false, false, true}, {false, false, false}, {false, false, true},
    };
    int i = 0;
    for (const Screen &s : screens) {
        SCOPED_TRACE(i++);
        EndRun(1);
        game().misteryCount = s.boxes ? 1 : 0;
        screen().SetAdsCount(s.revive ? 1 : 0);
        const int before = adverts().InterstitialsShown();
        Open();
        // Compared before the box is claimed, because the interstitial after the box belongs to
        // another rule and would be counted too.
        EXPECT_EQ(adverts().InterstitialsShown() - before, s.shown ? 1 : 0);
        adverts().FinishNow();
        if (s.boxes) {
            // A box claimed for free is followed by its own interstitial: not paced.
            Tap("MisteryBoxReward/Window/BtnOpenNowAds");
            Tap("MisteryBoxReward/Window/BtnCloseSub");
        }
        // Covers the 1 s hand-back and the 0.25 s after it, so the box's own interstitial has come
        // up and can be ended below, before the next screen counts.
        runner.StepSeconds(3);
        adverts().FinishNow();
        runner.Step();
    }
    EXPECT_EQ(EndGame::loadCount, 5) << "screens with boxes or advert revives do not move the count";
}

// The offer is the first locked song in list order that can be paid for now. The store song and
// the star song come first and must be passed over. 300 gold is exactly enough for the gold song,
// while 299 moves the offer on to the advert song.
TEST_F(EndGameOffers, TheNextSongOffer) {
    GSetting::ListSong.push_back(Priced("usd.mp3", "Store Song", Currency::USD, 2));
    GSetting::ListSong.push_back(Priced("star.mp3", "Star Song", Currency::STAR, 1));
    GSetting::ListSong.push_back(Priced("gold.mp3", "Night Drive - Remix", Currency::GOLD, 300));
    GSetting::ListSong.push_back(Priced("ads.mp3", "Free-Song", Currency::ADS, 0));
    struct Case {
        const char *what;
        int gold;
        bool goldUnlocked;
        bool offer;
        std::string name, icon, value;
    } cases[] = {
        {"gold enough: the first payable locked song, cut at '-'", 300, false, true, "Night Drive ", "icon_gold", "300"},
        {"too little gold: the advert song, free", 299, false, true, "Free", "icon_video", "Free"},
        {"gold song unlocked: the advert song", 1000, true, true, "Free", "icon_video", "Free"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        profile->SetIntValue("PlayerGold", c.gold);
        // The unlock lasts for the rest of the test, so this case has to follow the ones in which
        // the gold song is still locked.
        if (c.goldUnlocked)
            profile->UnlockLevel("gold.mp3");
        EndRun(1);
        Open();
        ASSERT_EQ(Visible("NewSong"), c.offer);
        EXPECT_TRUE(Visible("Description"));
        EXPECT_EQ(TextOf("Description"), LocalizationManager::GetString("EndGameUnlockNewSong"));
        // The description sits 145 above the offer, measured from the offer's own position.
        EXPECT_EQ(screen().lbDescription->node().LocalPosition().y, screen().objNewSong->LocalPosition().y + 145);
        EXPECT_EQ(TextOf("NewSong/Name"), c.name);
        EXPECT_EQ(TextOf("NewSong/BtnUnlock/Value"), c.value);
        EXPECT_EQ(screen().btnNewSongUnlock->node().Find("Icon")->GetComponent<Image>()->sprite,
                  UISupport::GetUISprite(c.icon));
        EXPECT_FALSE(Visible("NewSong/BtnPlay"));
        runner.StepSeconds(3);
    }
    // Nothing left that can be paid now: no offer, though the last screen had one.
    profile->UnlockLevel("ads.mp3");
    EndRun(1);
    Open();
    EXPECT_FALSE(Visible("NewSong"));
    EXPECT_FALSE(Visible("Description"));
    EXPECT_FALSE(screen().newSong.has_value()) << "a song sold for money is not offered while no store sells it";
}

// Price and balance are both 300, the edge at which a strict comparison would refuse. The unlock
// goes straight on to play, so one life of the two is spent and a song start is counted.
TEST_F(EndGameOffers, UnlockingWithTheWholeBalanceUnlocksAndPlaysAtOnce) {
    GSetting::ListSong.push_back(Priced("gold.mp3", "Gold Song", Currency::GOLD, 300));
    profile->SetIntValue("PlayerGold", 300);
    profile->SetIntValue("PlayerLive", 2);
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    EndRun(1);
    Open();
    Tap("NewSong/BtnUnlock");
    EXPECT_EQ(profile->Gold, 0);
    EXPECT_TRUE(Unlocked("gold.mp3"));
    EXPECT_EQ(profile->Live, 1);
    EXPECT_EQ(GSetting::SelectedPath, "gold.mp3");
    // The new song was added behind the fixture's one song, so it is found at index 1.
    EXPECT_EQ(GSetting::SelectedId, 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + 1);
    EXPECT_FALSE(AchievementData::GetCanShow());
    EXPECT_TRUE(LoadedGame());
}

// Paying for the song and starting it are separate steps. With no lives the 100 gold is still
// spent and the song is kept, but the start gives way to the currency shop, and a play button
// replaces the unlock button.
TEST_F(EndGameOffers, WithoutLivesAPaidUnlockKeepsThePlayButtonAndUnlimitedLivesPlay) {
    PremiumShop *shop = PremiumShop::Instance;
    ASSERT_NE(shop, nullptr) << "the game scene's currency shop";
    GSetting::ListSong.push_back(Priced("gold.mp3", "Gold Song", Currency::GOLD, 100));
    profile->SetIntValue("PlayerGold", 150);
    profile->SetIntValue("PlayerLive", 0);
    EndRun(1);
    Open();
    Tap("NewSong/BtnUnlock");
    EXPECT_EQ(profile->Gold, 50);
    EXPECT_TRUE(Unlocked("gold.mp3"));
    EXPECT_TRUE(PremiumShop::IsWindowActive()) << "the currency shop opens on lives";
    EXPECT_EQ(shop->currCurrency, Currency::LIVE);
    EXPECT_FALSE(LoadedGame());
    EXPECT_TRUE(Visible("NewSong/BtnPlay"));
    EXPECT_FALSE(Visible("NewSong/BtnUnlock"));
    runner.StepSeconds(1);
    // Opening the shop must not stop the screen's animation: the button row has to reach its end
    // position behind it.
    EXPECT_EQ(screen().tranButtons->LocalPosition(), screen().endButtonPos) << "the screen goes on as it was";
    // The shop lies outside the results window, so its path goes to the driver directly instead of
    // through Tap.
    Status closed = driver.Click("PremiumShop/Window/0.BtnClose");
    ASSERT_TRUE(closed) << closed.ErrorMessage();
    runner.StepSeconds(0.3);

    // A VIP with no stored lives plays: unlimited lives spend none.
    profile->IsVIP = true;
    Tap("NewSong/BtnPlay");
    EXPECT_TRUE(LoadedGame());
    // The stored number must stay at 0: a VIP's start takes no life, so it neither fails nor goes
    // below zero.
    EXPECT_EQ(profile->Live, 0);
    EXPECT_FALSE(PremiumShop::IsWindowActive()) << "no second opening";
    profile->IsVIP = false;
}

// The reward counts when a tap has asked for it and is used up by the first completion.
// Completions are therefore sent before the tap and after the payment, and neither may give
// anything.
TEST_F(EndGameOffers, TheAdvertUnlockPaysOncePerRequest) {
    GSetting::ListSong.push_back(Priced("ads.mp3", "Video Song", Currency::ADS, 0));
    profile->SetIntValue("PlayerLive", 3);
    EndRun(1);
    Open();
    // A completion with no request waiting gives nothing.
    Dispatch(VIDEOREWARD::NEW_SONG_UNLOCK);
    EXPECT_FALSE(Unlocked("ads.mp3"));
    Tap("NewSong/BtnUnlock");
    EXPECT_FALSE(Unlocked("ads.mp3")) << "not before the advert ends";
    runner.StepSeconds(2.5);
    EXPECT_TRUE(Unlocked("ads.mp3"));
    // Starting the unlocked song costs one life, 3 - 1. A second payment below would show as 1
    // here, or as a duplicate entry in the unlocked list.
    EXPECT_EQ(profile->Live, 2);
    EXPECT_TRUE(LoadedGame());
    // The advert flow's dispatch of the same advert pays nothing more.
    Dispatch(VIDEOREWARD::NEW_SONG_UNLOCK);
    // Reaches the unlock's own completion without the advert flow, the second way in which a late
    // result could arrive.
    screen().unsongnew(true, "late");
    EXPECT_EQ(profile->Live, 2);
    EXPECT_EQ(std::ranges::count(profile->UnlockedLevel, std::string("ads.mp3")), 1);
}

// A song opens when the run was on its SongUnlock song and earned at least its price in stars. Two
// stars open the songs priced 1, 2 and 2 but not the one priced 3. All three are unlocked, while
// the screen has rows for two.
TEST_F(EndGameOffers, StarsUnlockEveryEarnedSongAndTheFirstTwoShow) {
    SetRemote(RemoteKey::ActiveSongUnlock, 1);
    for (auto [path, price] : {std::pair{"s1.mp3", 1}, {"s2.mp3", 2}, {"s3.mp3", 2}, {"s4.mp3", 3}}) {
        Song s = Priced(path, path, Currency::STAR, price);
        s.SongUnlock = kSong;
        s.Difficulty = "HARD";
        GSetting::ListSong.push_back(s);
    }
    Song other = Priced("other.mp3", "Other", Currency::STAR, 1);
    // One star would be enough for this song, so it is the other song's path alone that keeps it
    // locked.
    other.SongUnlock = "elsewhere.mp3";
    GSetting::ListSong.push_back(other);

    EndRun(2);
    Open();
    EXPECT_TRUE(Unlocked("s1.mp3"));
    EXPECT_TRUE(Unlocked("s2.mp3"));
    EXPECT_TRUE(Unlocked("s3.mp3"));
    EXPECT_FALSE(Unlocked("s4.mp3")) << "three stars needed";
    EXPECT_FALSE(Unlocked("other.mp3")) << "another song's stars";
    EXPECT_EQ(screen().unlockedSong.size(), 3u);
    EXPECT_TRUE(Visible("SongUnlock/Song1"));
    EXPECT_TRUE(Visible("SongUnlock/Song2"));
    // Two rows stand at equal distances above and below the centre, and the description moves
    // below them; a single row is centred at 0 instead.
    EXPECT_EQ(screen().objUnlockedSong_1->LocalPosition().y, 95);
    EXPECT_EQ(screen().objUnlockedSong_2->LocalPosition().y, -95);
    EXPECT_EQ(screen().lbDescription->node().LocalPosition().y, -150);
    EXPECT_EQ(TextOf("SongUnlock/Song2/SongName"), "s2.mp3");
    EXPECT_EQ(TextOf("SongUnlock/Song2/Level"), LocalizationManager::GetString("HARD"));
    EXPECT_EQ(TextOf("Description"),
              LocalizationManager::GetString("TryPlay_3") + " " + LocalizationManager::GetString("EndGameUnlockedSong"));
    // The star unlocks take the place of the next-song offer.
    EXPECT_FALSE(Visible("NewSong"));

    // The second row plays its song.
    profile->SetIntValue("PlayerLive", 2);
    // The tap must choose the song of its own row, s2.mp3, and not the first one unlocked.
    Tap("SongUnlock/Song2");
    EXPECT_EQ(GSetting::SelectedPath, "s2.mp3");
    EXPECT_TRUE(LoadedGame());
}

// The layout for a single row differs from the one for two: the row moves to the centre, and the
// description goes to -180 instead of -150.
TEST_F(EndGameOffers, OneStarUnlockShowsOneCentredRow) {
    SetRemote(RemoteKey::ActiveSongUnlock, 1);
    Song s = Priced("s1.mp3", "Only", Currency::STAR, 1);
    s.SongUnlock = kSong;
    GSetting::ListSong.push_back(s);
    EndRun(1);
    Open();
    EXPECT_TRUE(Visible("SongUnlock/Song1"));
    EXPECT_FALSE(Visible("SongUnlock/Song2"));
    EXPECT_EQ(screen().objUnlockedSong_1->LocalPosition().y, 0);
    EXPECT_EQ(screen().lbDescription->node().LocalPosition().y, -180);
}

// Replay needs an advert when a try has no tries left and earned fewer than three stars. Three
// stars end the try and bring the plain button back. If those stars also unlock a song, the rows
// take the place of the try texts.
TEST_F(EndGameOffers, TryTextsAndReplayButtons) {
    SetRemote(RemoteKey::ActiveSongUnlock, 1);
    // Priced at three stars, so the three-star run in the last case is just enough to unlock it.
    Song s = Priced("s1.mp3", "Unlocked By Stars", Currency::STAR, 3);
    s.SongUnlock = kSong;
    struct Case {
        const char *what;
        bool tryPlay;
        int tryCount, stars;
        bool starSong;
        bool replay, replayAds, tryTexts;
        const char *title, *description;
    } cases[] = {
        {"a normal run", false, 0, 1, false, true, false, false, "", ""},
        {"a try, none left: replay by advert", true, 0, 1, false, false, true, true, "TryPlay_1", "TryPlay_2"},
        {"a try with tries left: plain replay", true, 1, 2, false, true, false, true, "TryPlay_1", "TryPlay_2"},
        {"a three-star try: plain replay and the won texts", true, 0, 3, false, true, false, true, "TryPlay_3", "TryPlay_4"},
        {"a three-star try unlocking by stars: rows, plain replay, no try texts", true, 0, 3, true, true, false, false,
         "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the star unlock and drops added songs, so that each case starts with the run's
        // song alone; the star song is added again where the case asks for it.
        profile->UnlockedLevel.clear();
        GSetting::ListSong.resize(1);
        if (c.starSong)
            GSetting::ListSong.push_back(s);
        GSetting::IsTryPlay = c.tryPlay;
        GSetting::TryPlayCount = c.tryCount;
        EndRun(c.stars);
        Open();
        // The row of buttons has to arrive before its visibility is checked.
        runner.StepSeconds(0.5); // the button row slides in
        EXPECT_EQ(Visible("Buttons/BtnReplay"), c.replay);
        EXPECT_EQ(Visible("Buttons/BtnReplayAds"), c.replayAds);
        EXPECT_EQ(Visible("TryPlayTitle"), c.tryTexts);
        EXPECT_EQ(Visible("TryPlayDescription"), c.tryTexts);
        if (c.tryTexts) {
            EXPECT_EQ(TextOf("TryPlayTitle"), LocalizationManager::GetString(c.title));
            EXPECT_EQ(TextOf("TryPlayDescription"), LocalizationManager::GetString(c.description));
        }
        if (c.tryPlay) {
            EXPECT_FALSE(Visible("NewSong")) << "a try has no next-song offer";
        }
        EXPECT_EQ(Visible("SongUnlock"), c.starSong);
        if (c.stars == 3) {
            EXPECT_FALSE(GSetting::IsTryPlay) << "a three-star try ends try-play mode";
        }
        runner.StepSeconds(3);
    }
    // The flag is static and would turn the next test's run into a try.
    GSetting::IsTryPlay = false;
}

// A try with none left is replayed through the advert. The three lives stay untouched, the run
// restarts in place, and a reward that arrives again afterwards must not bring the results window
// back.
TEST_F(EndGameOffers, ReplayByAdvertKeepsTheTryAndSpendsNoLife) {
    GSetting::IsTryPlay = true;
    GSetting::TryPlayCount = 0;
    profile->SetIntValue("PlayerLive", 3);
    EndRun(1);
    Open();
    runner.StepSeconds(0.5);
    Tap("Buttons/BtnReplayAds");
    runner.StepSeconds(2.5);
    EXPECT_TRUE(GSetting::IsTryPlay);
    // The advert's one try is used by the run that it starts, so the count reads 0 again and not
    // 1.
    EXPECT_EQ(GSetting::TryPlayCount, 0) << "one try per advert by default";
    EXPECT_EQ(profile->Live, 3);
    EXPECT_FALSE(game().isShowEndGame) << "the run starts again";
    runner.StepSeconds(0.5);
    EXPECT_FALSE(screen().window->ActiveSelf());
    // A late second completion does not replay again.
    Dispatch(VIDEOREWARD::TRYPLAY_REPLAY);
    screen().repl(true, "late");
    EXPECT_FALSE(screen().window->ActiveSelf());
    GSetting::IsTryPlay = false;
}

// The purchase name is looked up in the event list by the song's path. The list holds another song
// first, so taking the first entry would give x instead of event.song. The local store records the
// request without completing it, so the completion is then called directly.
TEST_F(EndGameOffers, TheEventSongsTryOffersItsPurchaseAndTheCompletionPlaysIt) {
    SetRemote(RemoteKey::SongEvent, std::string(R"([{"path":"other.mp3","iap":"x"},)"
                                                R"({"path":"test_song.mp3","name":"Test Song","iap":"event.song"}])"));
    Node *storeNode = runner.engine().CreateNode("Store");
    // Puts a purchaser into the scene, so that the tap on the buy button below leads to a request
    // at the store.
    storeNode->AddComponent<InAppPurchaser>();
    GSetting::isEventNote = true;
    GSetting::EventSongUnlocking = GSetting::ListSong[0];
    GSetting::IsTryPlay = true;
    EndRun(1);
    Open();
    EXPECT_EQ(screen().iap, "event.song");
    EXPECT_EQ(TextOf("TryPlayDescription"), LocalizationManager::GetString("TryPlay_5"));
    ASSERT_TRUE(Visible("BtnBuySong"));
    Tap("BtnBuySong");
    EXPECT_EQ(services->purchases().Requests(), std::vector<std::string>{"event.song"}) << "the store is asked";
    EXPECT_FALSE(LoadedGame()) << "no store completes the purchase: nothing visible follows";

    // What the purchase's completion grants.
    profile->SetIntValue("PlayerLive", 2);
    screen().OnBuySongEventDone();
    EXPECT_FALSE(Visible("BtnBuySong"));
    EXPECT_TRUE(std::ranges::any_of(profile->UnlockedEventSong, [](const Song &e) { return e.Path == kSong; }));
    EXPECT_FALSE(GSetting::IsTryPlay);
    EXPECT_TRUE(LoadedGame());
    // The bought song starts as a normal run, no longer a try, and so takes one of the two lives.
    EXPECT_EQ(profile->Live, 1);
    GSetting::isEventNote = false;
    // The event flag and the event song are static, so they are cleared for the tests that follow.
    GSetting::EventSongUnlocking.reset();
    storeNode->Destroy();
    runner.Step();
}

// The event text breaks off in the middle of an object. The failed lookup must leave the purchase
// name empty and let the rest of the opening run, which the button row's end position shows.
TEST_F(EndGameOffers, AnUnreadableSongEventLeavesTheResultsGoingOn) {
    SetRemote(RemoteKey::SongEvent, std::string("[{\"path\": "));
    GSetting::isEventNote = true;
    GSetting::EventSongUnlocking = GSetting::ListSong[0];
    GSetting::IsTryPlay = true;
    EndRun(1);
    Open();
    runner.StepSeconds(1);
    EXPECT_EQ(screen().iap, "");
    EXPECT_EQ(screen().tranButtons->LocalPosition(), screen().endButtonPos) << "the buttons slid in";
    // The tap just has to land on the button and return; nothing that follows from it is checked.
    Tap("BtnBuySong");
    GSetting::isEventNote = false;
    GSetting::EventSongUnlocking.reset();
    GSetting::IsTryPlay = false;
}

// Sharing takes several frames, so the test waits for the counter to rise by one instead of
// stepping a fixed time, and then looks for the captured picture in the data folder.
TEST_F(EndGameOffers, ShareCapturesTheScreenAndCountsOneShare) {
    ASSERT_NE(ScreenShot::Instance, nullptr) << "the game scene holds the share object";
    const int shares = AchievementData::GetInt(AchievementType::SHARE_SONG);
    EndRun(1);
    Open();
    runner.StepSeconds(0.5);
    Tap("Buttons/BtnShare");
    ASSERT_TRUE(StepUntil([&] { return AchievementData::GetInt(AchievementType::SHARE_SONG) == shares + 1; }, 120));
    EXPECT_TRUE(services->files().Exists(services->files().DataPath("screenshot.png")));
}

} // namespace
} // namespace hr::test
