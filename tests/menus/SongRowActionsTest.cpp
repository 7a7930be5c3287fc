// The song rows' actions on the home screen, tapped as a player taps them: unlocks with gold,
// diamonds, lives and an advert, the try by advert, the music-event banner and its buttons, and
// the home Play button without a first song.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "core/TRACK_NAME.h"
#include "menus/HomeController.h"
#include "menus/SongObject.h"
#include "platform/engine/Node.h"
#include "platform/services/LocalAdverts.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/NoteEventUI.h"
#include "shell/UISupport.h"
#include "shop/PremiumShop.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>

namespace hr::test {
namespace {

// The built-in catalogue (diamonds off): 0 and 1 free, 2 "city_lights.mp3" 200 gold with a try,
// 3 an advert song, 4 500 gold, 5 a song of stars.
constexpr size_t kGoldRow = 2;
// These are indexes into GSetting::ListSong. They equal the N of the row name "song-N" only while
// no event banner is shown; the banner takes row 0 and moves the songs down by one, so index 2
// becomes "song-3".
constexpr size_t kAdsRow = 3;
constexpr size_t kStarRow = 5;

// Cases tap the rows by path and then compare what changed: balances, owned songs, counters,
// recorded purchase events and the shop openings found in the log. They change the catalogue and
// the remote values in memory and build the list again to show them.
class SongRowActionsTest : public ::testing::Test {
protected:
    // Launch is a separate void method because a gtest fatal assertion cannot stand in a
    // constructor.
    SongRowActionsTest() { Launch(); }

    // A new game on a new data folder: what one case bought is not the next one's.
    void Launch() {
        // The old game goes first, while its folder still exists; the assignment to data then
        // deletes that folder. Pointers taken from the old game, such as rows, are dead after
        // this, and home and profile are fetched again below.
        world.reset();
        data = std::make_unique<TempFolder>();
        world = std::make_unique<ShellWorld>(data->Path());
        world->MakeReturningPlayer();
        ASSERT_TRUE(world->Launch());
        home = HomeController::Instance;
        profile = PlayerData::Instance;
        // The day's gift is taken: its window would open over the list half a second on.
        profile->SetIntValue("DailyGiftReceived", profile->DailyGiftUnlocked);
    }

    // Writes straight into the live dictionary. The banner takes its values when its row is built,
    // so a case that changes the event must call LoadSong afterwards.
    void SetRemote(RemoteKey key, RemoteValue value) { RemoteCfg::instance->RemoteDict[key] = std::move(value); }
    LocalAdverts &Adverts() { return world->services().adverts(); }

    // Ends the advert on screen and delivers its completion.
    void FinishAdvert() {
        Adverts().FinishNow();
        // The completion reaches the game during these steps, so rewards are checked only after
        // this helper has returned.
        world->Step(2);
    }

    // Waits for nothing before or after the click; a case that needs an animation or an answer to
    // finish steps the world itself.
    void Tap(const std::string &path) {
        Status tapped = world->ui().Click(path);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage() << "\n" << world->Errors();
    }

    // Searches by node name because the list holds only the rows near its scroll position: the
    // place in allSongItem is not the song's number, and a row far off screen gives null. LoadSong
    // makes the rows anew, so fetch the row again after it.
    SongObject *Row(int id) const {
        for (SongObject *row : home->allSongItem)
            if (row->node().Name() == "song-" + std::to_string(id))
                return row;
        return nullptr;
    }

    // Catalogue entry `index` priced `price` of `type`; the list is built again to show it.
    void Price(size_t index, Currency type, int price) {
        GSetting::ListSong[index].PriceType = type;
        GSetting::ListSong[index].Price = price;
        home->LoadSong(false);
    }

    // Call this before making plays free, so that the case starts from exactly these lives.
    void SetBalances(int gold, int diamonds, int lives) {
        profile->SetIntValue("PlayerGold", gold);
        profile->SetIntValue("PlayerDiamond", diamonds);
        // Lives only go down through a play refusal while free; set them from zero upward.
        profile->SetIntValue("PlayerLive", 0, PlayerData::LiveUse::Purchase);
        profile->SetIntValue("PlayerLive", lives);
    }

    // Ownership is kept by the song's path and not by its index, so it holds when the catalogue is
    // reordered.
    bool Unlocked(std::string_view path) const {
        return std::find(profile->UnlockedLevel.begin(), profile->UnlockedLevel.end(), path) !=
               profile->UnlockedLevel.end();
    }

    // The item_buy events recorded, as "name type get_type".
    std::vector<std::string> Purchases() const {
        std::vector<std::string> found;
        for (const auto &event : world->services().analytics().Events()) {
            if (event.name != TRACK_NAME::item_buy)
                continue;
            // A parameter that is missing or is not text becomes "?", so the comparison fails with
            // a visible mark instead of reading a null pointer.
            auto text = [&](std::string_view key) {
                const AnalyticsValue *v = event.Find(key);
                return v && std::get_if<std::string>(v) ? *std::get_if<std::string>(v) : std::string("?");
            };
            found.push_back(text(TRACK_NAME::name) + " " + text(TRACK_NAME::type) + " " + text(TRACK_NAME::get_type));
        }
        return found;
    }

    // The openings of the currency shop since the last ForgetShopOpenings, read from its log line
    // "PremiumShop::Init: <shop type> <currency>".
    struct Opening {
        ShopType shopType = ShopType::NONE;
        Currency currency = Currency::NONE;
    };
    std::vector<Opening> ShopOpenings() const {
        std::vector<Opening> found;
        const auto &lines = world->log().Lines();
        constexpr std::string_view kLine = "PremiumShop::Init: ";
        // Starts at the mark, so openings from before the last ForgetShopOpenings are not counted.
        for (size_t i = shopLogMark; i < lines.size(); ++i) {
            const std::string &text = lines[i].text;
            // rfind from position 0 matches only at the start of the line, so a line that merely
            // quotes the text is passed over.
            if (text.rfind(kLine, 0) != 0)
                continue;
            const std::string rest = text.substr(kLine.size());
            // For a rest of "NONE GOLD" the space is at 4: the first four characters give the shop
            // type and the text from 5 on gives the currency. A name that does not read becomes
            // NONE.
            const size_t space = rest.find(' ');
            Opening opening;
            opening.shopType = ShopTypeFromName(rest.substr(0, space)).value_or(ShopType::NONE);
            opening.currency = CurrencyFromName(rest.substr(space + 1)).value_or(Currency::NONE);
            found.push_back(opening);
        }
        return found;
    }
    // Moves the mark to the end of the log instead of clearing it, so the earlier lines can still
    // be searched.
    void ForgetShopOpenings() { shopLogMark = world->log().Lines().size(); }
    // Index of the first log line that counts; 0 counts from the launch.
    size_t shopLogMark = 0;

    std::unique_ptr<TempFolder> data;
    std::unique_ptr<ShellWorld> world;
    HomeController *home = nullptr;
    PlayerData *profile = nullptr;
};

} // namespace

// The same row is given a different price each time, so only the way of paying differs. Gold goes
// 200 - 200 = 0, diamonds 7 - 5 = 2, and the play that follows takes one life, 5 to 4. The price
// in lives is paid first, 4 - 3 = 1, and the play takes the last one.
TEST_F(SongRowActionsTest, EachUnlockPaysItsPriceRaisesItsCounterAndPlaysTheSongForALife) {
    struct Case {
        const char *what;
        Currency type;
        int price;
        int gold, diamonds, lives; // before
        int goldAfter, diamondsAfter, livesAfter;
        // Empty for a price in lives, which raises none of the three unlock counters checked
        // below.
        std::optional<AchievementType> counter;
        const char *button;
    } cases[] = {
        {"exactly the gold", Currency::GOLD, 200, 200, 0, 5, 0, 0, 4, AchievementType::UNLOCK_SONG_BY_GOLD,
         "BtnUnlock"},
        {"diamonds", Currency::DIAMOND, 5, 0, 7, 5, 0, 2, 4, AchievementType::UNLOCK_SONG_BY_DIAMOND, "BtnUnlock"},
        {"lives: 4 - 3, then the play's", Currency::LIVE, 3, 0, 0, 4, 0, 0, 0, std::nullopt, "BtnUnlock"},
        {"an advert", Currency::ADS, 1, 10, 0, 5, 10, 0, 4, AchievementType::UNLOCK_SONG_BY_ADS, "BtnUnlockAds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has left the song owned and a scene change under way, so each price
        // needs a new game.
        Launch();
        Price(kGoldRow, c.type, c.price);
        const std::string path = GSetting::ListSong[kGoldRow].Path;
        SetBalances(c.gold, c.diamonds, c.lives);
        // Both counters are read before the tap, so the checks below measure this unlock alone.
        const int counterBefore = c.counter ? AchievementData::GetInt(*c.counter) : 0;
        const int starts = AchievementData::GetInt(AchievementType::SONG_START);
        ASSERT_FALSE(Unlocked(path));

        Tap("song-2/" + std::string(c.button));
        // An advert unlock has two stages: the tap only puts the advert up, and the song is given
        // on its completion.
        if (c.type == Currency::ADS) {
            EXPECT_FALSE(Unlocked(path)) << "not before the advert ends";
            FinishAdvert();
        }
        EXPECT_TRUE(Unlocked(path));
        EXPECT_EQ(profile->Gold, c.goldAfter);
        EXPECT_EQ(profile->Diamond, c.diamondsAfter);
        EXPECT_EQ(profile->Live, c.livesAfter);
        if (c.counter) {
            EXPECT_EQ(AchievementData::GetInt(*c.counter), counterBefore + 1);
        }
        // The other counters are compared with 0 and not with an earlier value, which works
        // because the game is new.
        for (AchievementType other : {AchievementType::UNLOCK_SONG_BY_GOLD, AchievementType::UNLOCK_SONG_BY_DIAMOND,
                                      AchievementType::UNLOCK_SONG_BY_ADS}) {
            if (!c.counter || other != *c.counter) {
                EXPECT_EQ(AchievementData::GetInt(other), 0) << "no other counter";
            }
        }
        // Comparing the whole vector also proves that the purchase was recorded once and not
        // twice.
        EXPECT_EQ(Purchases(), std::vector<std::string>{GSetting::ListSong[kGoldRow].Name + " SONG " +
                                                        std::string(CurrencyName(c.type))});
        EXPECT_EQ(GSetting::SelectedPath, path);
        EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + 1);
        EXPECT_TRUE(UISupport::IsChangingScene()) << "the song starts";
        EXPECT_TRUE(ShopOpenings().empty());
    }
}

TEST_F(SongRowActionsTest, ABalanceTooSmallOpensTheShopOnThatCurrencyAndTakesNothing) {
    // Each balance is one short of its price, 199 of 200, 4 of 5 and 2 of 3, while the other two
    // would cover it, so a check of the wrong balance would let the unlock through.
    struct Case {
        Currency type;
        int gold, diamonds, lives;
    } cases[] = {{Currency::GOLD, 199, 50, 9}, {Currency::DIAMOND, 900, 4, 9}, {Currency::LIVE, 900, 50, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(CurrencyName(c.type));
        Price(kGoldRow, c.type, c.type == Currency::GOLD ? 200 : c.type == Currency::DIAMOND ? 5 : 3);
        SetBalances(c.gold, c.diamonds, c.lives);
        // The cases share one game, since a refused unlock changes nothing; moving the mark lets
        // each count just its own opening.
        ForgetShopOpenings();
        Tap("song-2/BtnUnlock");
        ASSERT_EQ(ShopOpenings().size(), 1u);
        EXPECT_EQ(ShopOpenings()[0].shopType, ShopType::NONE);
        EXPECT_EQ(ShopOpenings()[0].currency, c.type);
        EXPECT_EQ(profile->Gold, c.gold);
        EXPECT_EQ(profile->Diamond, c.diamonds);
        EXPECT_EQ(profile->Live, c.lives);
        EXPECT_FALSE(Unlocked(GSetting::ListSong[kGoldRow].Path));
        EXPECT_FALSE(UISupport::IsChangingScene());
        EXPECT_TRUE(Purchases().empty());
    }
}

TEST_F(SongRowActionsTest, ALivesUnlockThatLeavesNoLifeKeepsTheSongAndSendsThePlayerToTheShopOnce) {
    Price(kGoldRow, Currency::LIVE, 3);
    // Three lives pay the price exactly, 3 - 3 = 0, so the unlock succeeds and the play right
    // after it is the part that is refused.
    SetBalances(0, 0, 3);
    // Read after SetBalances, which moves the lives itself, so the difference at the end comes
    // from the taps alone.
    const int spent = AchievementData::GetInt(AchievementType::SPEND_LIVE);
    Tap("song-2/BtnUnlock");
    const std::string path = GSetting::ListSong[kGoldRow].Path;
    EXPECT_TRUE(Unlocked(path));
    EXPECT_EQ(profile->Live, 0);
    ASSERT_EQ(ShopOpenings().size(), 1u);
    EXPECT_EQ(ShopOpenings()[0].currency, Currency::LIVE);
    EXPECT_FALSE(UISupport::IsChangingScene());
    // The row shows the song as owned: there is no price left to pay a second time.
    SongObject *row = Row(2);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(world->ui().IsVisible("song-2/BtnUnlock"));
    EXPECT_TRUE(world->ui().IsVisible("song-2/BtnPlay"));
    Tap("song-2/BtnPlay");
    // The log mark has not moved since the unlock, so this counts that opening and the new one.
    EXPECT_EQ(ShopOpenings().size(), 2u) << "a play without lives asks for lives again";
    // Only the price of 3 is added: neither of the two refused plays counts as a life spent.
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SPEND_LIVE), spent + 3) << "the price counts as lives spent";
}

TEST_F(SongRowActionsTest, APriceInLivesIsPaidEvenWhilePlaysAreFreeAndThePlayThenCostsNothing) {
    struct Case {
        const char *what;
        bool vip;
    } cases[] = {{"VIP", true}, {"24-hour lives", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        Price(kGoldRow, Currency::LIVE, 3);
        // With four lives the two rules can be told apart: 4 - 3 = 1 when only the price is taken,
        // and 0 if the play were charged too.
        SetBalances(0, 0, 4);
        // Both ways of making plays free are turned on after the balances are set, and neither may
        // waive a price in lives.
        if (c.vip)
            profile->SetVIP(true);
        else
            profile->SetInfinite24hLive();
        Tap("song-2/BtnUnlock");
        EXPECT_TRUE(Unlocked(GSetting::ListSong[kGoldRow].Path));
        EXPECT_EQ(profile->Live, 1) << "the price is taken, the play is free";
        EXPECT_TRUE(UISupport::IsChangingScene());
    }
    // Short of lives, a VIP player still pays nothing and gets nothing.
    Launch();
    Price(kGoldRow, Currency::LIVE, 3);
    SetBalances(0, 0, 2);
    profile->SetVIP(true);
    Tap("song-2/BtnUnlock");
    EXPECT_FALSE(Unlocked(GSetting::ListSong[kGoldRow].Path));
    EXPECT_EQ(profile->Live, 2);
    ASSERT_EQ(ShopOpenings().size(), 1u);
    EXPECT_EQ(ShopOpenings()[0].currency, Currency::LIVE);
}

TEST_F(SongRowActionsTest, AStarSongIsAnAdvertSongWhileStarUnlocksAreOff) {
    // The song of stars in the place of the advert song, where the list shows it.
    std::swap(GSetting::ListSong[kAdsRow], GSetting::ListSong[kStarRow]);
    home->LoadSong(false);
    // Read after the swap, so this is the path of the star song now at index 3.
    const std::string path = GSetting::ListSong[kAdsRow].Path;
    // Guards the setup: without a star price in this place the case would only repeat the plain
    // advert unlock.
    ASSERT_EQ(GSetting::ListSong[kAdsRow].PriceType, Currency::STAR);
    SetBalances(0, 0, 5);
    Tap("song-3/BtnUnlockAds");
    FinishAdvert();
    EXPECT_TRUE(Unlocked(path));
    EXPECT_EQ(AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS), 1);
    EXPECT_EQ(Purchases(), std::vector<std::string>{GSetting::ListSong[kAdsRow].Name + " SONG ADS"});
    // The advert pays for the song, but the play still costs its life, 5 - 1 = 4.
    EXPECT_EQ(profile->Live, 4);
}

TEST_F(SongRowActionsTest, AnAdvertNotWatchedToTheEndUnlocksAndTriesNothing) {
    SetBalances(0, 0, 5);
    for (const char *button : {"song-3/BtnUnlockAds", "song-2/BtnTry"}) {
        SCOPED_TRACE(button);
        // The script covers the next advert, so it is set again in each round and before the tap
        // that shows the advert.
        Adverts().ScriptNext(LocalAdverts::Outcome::Skip);
        Tap(button);
        FinishAdvert();
        EXPECT_FALSE(Unlocked(GSetting::ListSong[kAdsRow].Path));
        EXPECT_FALSE(GSetting::IsTryPlay);
        EXPECT_FALSE(UISupport::IsChangingScene());
        EXPECT_EQ(AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS), 0);
        EXPECT_EQ(profile->Live, 5);
    }
    EXPECT_TRUE(world->log().Contains("Closed rewarded from: local -> Completed False"));
}

TEST_F(SongRowActionsTest, EachUnlockAdvertUnlocksTheSongItWasAskedForOnce) {
    SetBalances(0, 0, 0); // the play stops at the lives rule, so the home screen stays
    // Gives the list a second advert row, so that two songs can ask for an advert at once.
    Price(kGoldRow, Currency::ADS, 1);
    const std::string first = GSetting::ListSong[kAdsRow].Path;
    const std::string second = GSetting::ListSong[kGoldRow].Path;
    Tap("song-3/BtnUnlockAds");
    // A second request while the first advert is up: the advert service refuses it.
    Tap("song-2/BtnUnlockAds");
    world->Step(2);
    // The shared field already names the second song although its request was refused, so an
    // unlock that read it on completion would give the wrong song. The first advert has to carry
    // its own.
    EXPECT_EQ(UISupport::Instance->videoUnlockLevel, second);
    EXPECT_FALSE(Unlocked(second)) << "the refused request unlocks nothing";
    FinishAdvert();
    EXPECT_TRUE(Unlocked(first));
    EXPECT_FALSE(Unlocked(second)) << "the first advert pays for the song it was asked for";
    EXPECT_EQ(AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS), 1);
    // Further steps give a completion delivered twice the time to show up in the counter.
    world->Step(10);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS), 1) << "one completion, one unlock";
}

TEST_F(SongRowActionsTest, AnAdvertUnlockFarDownTheListShowsTheRowsWhereTheListStands) {
    const Song model = GSetting::ListSong[kAdsRow];
    // Twenty copies of one advert song make the list long enough to scroll. The loop below gives
    // them different paths, because ownership goes by path and one unlock would otherwise own them
    // all.
    GSetting::ListSong.assign(20, model);
    for (size_t i = 0; i < GSetting::ListSong.size(); ++i)
        GSetting::ListSong[i].Path = "song" + std::to_string(i) + ".mp3";
    // Without a life the play after the unlock is refused, so the home screen stays and its rows
    // can be checked.
    SetBalances(0, 0, 0);
    home->LoadSong(false);
    // Worked out after LoadSong, since the list's height depends on the twenty songs. Raising the
    // contents by 4600 from here scrolls down to where row 17 exists and row 0 does not.
    const float start = 810 - home->levelListHeight / 2;
    home->contents->SetLocalPosition(glm::vec3(0.0f, start + 4600, 0.0f));
    // The list makes the rows for its new position during this step; before it row 17 cannot be
    // found.
    world->Step();
    ASSERT_NE(Row(17), nullptr);
    Tap("song-17/BtnUnlockAds");
    FinishAdvert();
    EXPECT_TRUE(Unlocked("song17.mp3"));
    // The unlock built the list again, and the checks below show that this rebuild did not send it
    // back to the top.
    EXPECT_EQ(home->loadSongCalls.back(), false);
    EXPECT_NE(Row(17), nullptr) << "the rows of the scroll position are made again";
    EXPECT_EQ(Row(0), nullptr);
    EXPECT_TRUE(world->ui().IsVisible("song-17/BtnPlay")) << "and the unlocked song shows its play";
}

// One advert buys TryPlayPerAds tries and the one now starting is already taken off, so 1 leaves 0
// and 3 leaves 2.
TEST_F(SongRowActionsTest, ATryPlaysTheSongOnceForAnAdvertWithoutALife) {
    struct Case {
        int perAds;
        int count;
    } cases[] = {{1, 0}, {3, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perAds);
        Launch();
        SetRemote(RemoteKey::TryPlayPerAds, c.perAds);
        // With no lives at all, a try that asked for one would open the shop instead of starting
        // the song.
        SetBalances(0, 0, 0);
        const int starts = AchievementData::GetInt(AchievementType::SONG_START);
        const std::string path = GSetting::ListSong[kGoldRow].Path;
        Tap("song-2/BtnTry");
        // The song is selected at the tap, while the try itself is granted only when the advert
        // completes.
        EXPECT_EQ(GSetting::SelectedPath, path);
        EXPECT_EQ(GSetting::SelectedId, static_cast<int>(kGoldRow));
        EXPECT_FALSE(GSetting::IsTryPlay);
        FinishAdvert();
        EXPECT_TRUE(GSetting::IsTryPlay);
        EXPECT_EQ(GSetting::TryPlayCount, c.count);
        EXPECT_EQ(profile->LastSongId, path);
        EXPECT_EQ(profile->Live, 0) << "a try spends no life";
        EXPECT_FALSE(Unlocked(path));
        // A try is not counted as a song start, unlike the play after an unlock.
        EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts);
        EXPECT_TRUE(ShopOpenings().empty());
        EXPECT_TRUE(UISupport::IsChangingScene());
    }
}

TEST_F(SongRowActionsTest, ATryOfASongThatLeftTheCatalogueWhileTheAdvertPlayedStartsNothing) {
    // A copy, taken before the entry is erased, so the name can still be compared at the end.
    const std::string path = GSetting::ListSong[kGoldRow].Path;
    Tap("song-2/BtnTry");
    GSetting::ListSong.erase(GSetting::ListSong.begin() + static_cast<long>(kGoldRow));
    // Index 0 is a valid song, so a completion that trusted the selected index would start that
    // one in place of the song that was asked for.
    GSetting::SelectedId = 0;
    FinishAdvert();
    EXPECT_FALSE(GSetting::IsTryPlay);
    EXPECT_FALSE(UISupport::IsChangingScene());
    EXPECT_NE(profile->LastSongId, path);
    EXPECT_TRUE(world->log().Contains("no longer in the song catalogue", LogLevel::Warning));
}

TEST_F(SongRowActionsTest, TheBannerFillsItsBarColoursItsGiftsAndShowsItsPins) {
    // The steps stand at 10, 20 and 30 notes. Only the last one lists rewards, and its SONG entry
    // is where the banner's title and author come from.
    const std::string event = R"([{"count": 10}, {"count": 20},
        {"count": 30, "earn": [{"earnType": "GOLD", "earn": 5}, {"earnType": "SONG", "earn": "winter_waltz.mp3"}]}])";
    // The colour a gift has in the row's template: a gift still in this colour was neither lit nor
    // claimed.
    const glm::vec4 templateGift(0.55f, 0.55f, 0.65f, 1.0f);
    const glm::vec4 active(1.0f), claimed(1.0f, 1.0f, 1.0f, 0.5f);
    // A step of ten notes is worth 0.33 of the bar, so 15 notes give 0.33 + 0.165 = 0.495, and the
    // last step fills it whole. Exactly 10 notes raise the first pin but leave its gift in the
    // template's colour; 15 light the gift as well. With two steps claimed, the first two gifts
    // are half transparent and the third is lit.
    struct Case {
        int notes, claimedSteps;
        float fill;
        std::array<glm::vec4, 3> gifts;
        std::array<bool, 3> pins;
    } cases[] = {
        {0, 0, 0.0f, {templateGift, templateGift, templateGift}, {false, false, false}},
        {10, 0, 0.33f, {templateGift, templateGift, templateGift}, {true, false, false}},
        {15, 0, 0.495f, {active, templateGift, templateGift}, {true, false, false}},
        {30, 2, 1.0f, {claimed, claimed, active}, {true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notes);
        // A fresh row each time: below the first step the pins stay as the row had them.
        Launch();
        // The event, the notes, the claimed steps and the end time are all set before LoadSong,
        // because the banner is filled while its row is built.
        SetRemote(RemoteKey::NoteEvent, event);
        AchievementData::SetInt(AchievementType::NOTE_EVENT, c.notes);
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, c.claimedSteps);
        GSetting::isEventNote = true;
        GSetting::NoteEventEndTime = PlayerData::Now() + 5 * 86400.0;
        home->LoadSong(false);
        SongObject *banner = Row(0);
        // While the event runs the banner is row 0, ahead of the songs.
        ASSERT_NE(banner, nullptr);
        ASSERT_EQ(banner->objectType, SongObject::kBannerRow);
        EXPECT_TRUE(world->ui().IsVisible("song-0/ObjNoteEvent"));
        EXPECT_NEAR(banner->sprFill->fillAmount, c.fill, 1e-6);
        // currEarn is the number of steps reached, whether claimed or not: 15 notes give 1 and 30
        // give 3.
        EXPECT_EQ(banner->currEarn, c.notes >= 30 ? 3 : c.notes >= 20 ? 2 : c.notes >= 10 ? 1 : 0);
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k + 1);
            Node *marker = banner->rewards[k];
            // The labels are the counts of the event's own steps, here 10, 20 and 30.
            EXPECT_EQ(marker->Find("Notes")->GetComponent<Text>()->text, std::to_string(10 * (k + 1)));
            EXPECT_EQ(marker->Find("Gift")->GetComponent<Image>()->color, c.gifts[k]);
            EXPECT_EQ(marker->Find("Pin")->ActiveSelf(), c.pins[k]);
            for (const char *hidden : {"Gift/Border", "Gift/Highlight", "Gift/Finish"})
                EXPECT_FALSE(marker->Find(hidden)->ActiveSelf());
        }
        EXPECT_EQ(banner->txtSongName->text, "Winter Waltz");
        EXPECT_EQ(banner->txtSongAuthor->text, "Hueroll Band");
        EXPECT_EQ(banner->txtSongName1->text, "");
    }
}

TEST_F(SongRowActionsTest, TheBannerCountsWholeDaysLeftAndNeverBelowNone) {
    GSetting::isEventNote = true;
    // Whole days are rounded down: 172800 seconds are exactly 2 days of 86400, one second less
    // gives 1, and an hour gives 0. An end 90000 seconds in the past also shows 0 and no negative
    // number. The plural key is used for 2, the singular one for 1 and 0.
    struct Case {
        double seconds;
        std::string text;
    } cases[] = {
        {172800, "2 " + LocalizationManager::GetString("DaysLeft")},
        {172799, "1 " + LocalizationManager::GetString("DayLeft")},
        {3600, "0 " + LocalizationManager::GetString("DayLeft")},
        {-90000, "0 " + LocalizationManager::GetString("DayLeft")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        // The end is set from the present time just before the row is built; time passing in
        // between would turn the exact two days into one.
        GSetting::NoteEventEndTime = PlayerData::Now() + c.seconds;
        home->LoadSong(false);
        ASSERT_NE(Row(0), nullptr);
        EXPECT_EQ(Row(0)->txtRemainTime->text, c.text);
    }
}

TEST_F(SongRowActionsTest, AMusicEventThatDoesNotReadLeavesAnEmptyBanner) {
    GSetting::isEventNote = true;
    GSetting::NoteEventEndTime = PlayerData::Now() + 3 * 86400.0;
    // With steps that read, 15 notes would fill part of the bar, so the empty bar below comes from
    // the refused event and not from a lack of notes.
    AchievementData::SetInt(AchievementType::NOTE_EVENT, 15);
    const char *values[] = {
        R"({"count": 10})",                                   // not an array
        R"([{"count": 10}, {"count": 20}])",                  // two steps
        R"([{"count": 10}, {"notes": 20}, {"count": 30}])",   // a step without its count
        R"([{"count": 10}, {"count": "20"}, {"count": 30}])", // a count that is text
        R"([{"count": 0}, {"count": 20}, {"count": 30}])",    // a first step of nothing
        R"([{"count": 20}, {"count": 20}, {"count": 30}])",   // two steps of one count
        "not json at all",
    };
    for (const char *value : values) {
        SCOPED_TRACE(value);
        SetRemote(RemoteKey::NoteEvent, std::string(value));
        // Cleared for each value, so the warning found below belongs to this value and not to the
        // one before.
        world->log().Clear();
        home->LoadSong(false);
        SongObject *banner = Row(0);
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(world->ui().IsVisible("song-0/ObjNoteEvent"));
        EXPECT_EQ(banner->sprFill->fillAmount, 0.0f);
        // The remaining time is empty too, although the end is set three days ahead: an event that
        // does not read shows none of its texts.
        for (Text *text : {banner->txtSongName, banner->txtSongName1, banner->txtSongAuthor, banner->txtRemainTime})
            EXPECT_EQ(text->text, "");
        EXPECT_TRUE(world->log().Contains("the music event's steps do not read", LogLevel::Warning));
        EXPECT_NE(Row(1), nullptr) << "the songs below still show";
    }
}

TEST_F(SongRowActionsTest, TheBannerAndTheEventSongButtonOpenTheMusicEvent) {
    GSetting::isEventNote = true;
    GSetting::NoteEventEndTime = PlayerData::Now() + 3 * 86400.0;
    // Turns the gold song into an event song. With the banner in row 0 this index 2 is shown as
    // "song-3".
    GSetting::ListSong[kGoldRow].PriceType = Currency::NOTE;
    home->LoadSong(false);
    ASSERT_TRUE(world->ui().IsVisible("song-3/BtnUnlockNote"));
    for (const char *button : {"song-0/ObjNoteEvent", "song-3/BtnUnlockNote"}) {
        SCOPED_TRACE(button);
        // Cleared before each tap, so the comparison below proves that this button opened the
        // event popup and nothing else.
        UISupport::Instance->popups.clear();
        Tap(button);
        world->Step(2);
        EXPECT_EQ(UISupport::Instance->popups, std::vector<std::string>{"NoteEventUI"});
        ASSERT_NE(NoteEventUI::instance, nullptr);
        // Half a second lets the popup finish opening before its claim button is looked for.
        world->run().StepSeconds(0.5);
        EXPECT_TRUE(world->ui().IsVisible("NoteEventUI/Window/BtnClaim")) << "the event popup is open";
        Tap("NoteEventUI/Window/0.BtnClose");
        world->run().StepSeconds(0.5);
        // The popup must have let go of its instance before the next round, or the second button's
        // check could pass on the old one.
        EXPECT_EQ(NoteEventUI::instance, nullptr);
    }
}

TEST_F(SongRowActionsTest, TheDeleteActionSelectsTheRowsSongAndAsksThePopup) {
    // No banner is shown here, so row 1 is catalogue entry 1.
    SongObject *row = Row(1);
    ASSERT_NE(row, nullptr);
    UISupport::Instance->popups.clear();
    // No row of the list offers the action; a template with a delete button would call it.
    row->BtnDeleteSong_Click();
    // The action selects the row's song by index and by path as well as asking for the popup,
    // which is recorded by name alone.
    EXPECT_EQ(GSetting::SelectedId, 1);
    EXPECT_EQ(GSetting::SelectedPath, GSetting::ListSong[1].Path);
    EXPECT_EQ(UISupport::Instance->popups, std::vector<std::string>{"DeleteSong"});
}

TEST_F(SongRowActionsTest, ThePlayButtonWithoutAFirstSongStartsNothing) {
    // Play looks for a song of level 0; raising each level by one leaves none to find.
    for (Song &song : GSetting::ListSong)
        song.Level += 1;
    // A selection other than the first song, so that finding 3 still in place shows that Play left
    // it alone.
    GSetting::SelectedId = 3;
    GSetting::SelectedPath = GSetting::ListSong[3].Path;
    Tap("Head/BtnPlay");
    EXPECT_FALSE(UISupport::IsChangingScene());
    EXPECT_EQ(GSetting::SelectedId, 3);
    EXPECT_TRUE(world->log().Contains("has no song of level 0", LogLevel::Warning));
}

} // namespace hr::test
