// Starting a song from the home screen: what it costs.

#include "menus/HomeController.h"

#include "core/GSetting.h"
#include "tests/core/CoreFixture.h"

#include <algorithm>
#include <optional>

namespace hr::test {
namespace {

// The base class is complete before the members, so Game() can build the services here. game comes
// before profile, which refers into it, and home is last, so it is created with the services in
// place.
class HomeControllerTest : public CoreFixture {
protected:
    HomeControllerTest() : game(Game()), profile(game.profile) {
        GSetting::IsRelease = true;
        profile.FirstLoad();
        // The tests rely on this order: a.mp3 is at index 0 and b.mp3 at index 1.
        for (const char *path : {"a.mp3", "b.mp3"}) {
            Song song;
            song.Path = path;
            GSetting::ListSong.push_back(song);
        }
    }
    GameServices &game;
    PlayerData &profile;
    HomeController home;
};

} // namespace

TEST_F(HomeControllerTest, APlayThatCostsALifeTakesOne) {
    // A life is taken only if the play is paid and the player is not a VIP. The play is refused
    // only if such a life is due and none is left.
    struct Case {
        const char *what;
        int lives;
        bool vip;
        bool wasteLive;
        int livesAfter;
        bool played;
    } cases[] = {
        {"a paid play", 3, false, true, 2, true},
        {"a paid play of the last life", 1, false, true, 0, true},
        {"a paid play without lives", 0, false, true, 0, false},
        {"a paid play as VIP", 0, true, true, 0, true},
        {"a free play", 3, false, false, 3, true},
        {"a free play without lives", 0, false, false, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        profile.IsVIP = c.vip;
        profile.Live = c.lives;
        // The cases share one set of services, so the list and the log are cleared to show this
        // case alone.
        game.ui.loadedLevels.clear();
        log.Clear();
        // The counter runs on from case to case, so the check is on its growth.
        int starts = AchievementData::GetInt(AchievementType::SONG_START);
        home.PlaySong("b.mp3", c.wasteLive);
        EXPECT_EQ(profile.Live, c.livesAfter);
        EXPECT_GE(profile.Live, 0);
        EXPECT_EQ(game.ui.loadedLevels.size(), c.played ? 1u : 0u);
        EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + (c.played ? 1 : 0));
        if (!c.played) {
            // The shop has no state to ask here, so its log line stands as the proof that it was
            // opened.
            EXPECT_TRUE(log.Contains("PremiumShop::Init: NONE LIVE")) << "the currency shop on lives";
        }
    }
}

TEST_F(HomeControllerTest, APlaySelectsTheSongAndHoldsNoticesBack) {
    home.PlaySong("b.mp3", true);
    EXPECT_EQ(GSetting::SelectedId, 1);
    EXPECT_EQ(GSetting::SelectedPath, "b.mp3");
    EXPECT_EQ(profile.LastSongId, "b.mp3");
    EXPECT_FALSE(AchievementData::GetCanShow());
    EXPECT_EQ(game.ui.loadedLevels.back(), "2.Game");
    EXPECT_EQ(game.music.smoothStopCalls, 1);
    home.PlaySong("unknown.mp3", true);
    // Index 0 is a.mp3, so an id missing from the list does not stop the play.
    EXPECT_EQ(GSetting::SelectedId, 0) << "an unknown song selects the first";
}

TEST_F(HomeControllerTest, LetsGoBuysALockedGoldLastSongBeforeItPlaysIt) {
    // The price is 200. With 150 gold nothing is bought; with 250 the song is unlocked and 50 is
    // left. Buying and playing are separate steps: in the third case the purchase stands although
    // the play then fails for want of a life, and the shop opens on lives instead of gold. An
    // advert song is not bought with gold, so nothing changes and no shop opens.
    struct Case {
        const char *what;
        Currency priceType;
        int gold;
        int lives;
        int goldAfter;
        bool unlocked;
        bool played;
        // Empty when no shop may open; otherwise the currency it must open on.
        std::optional<Currency> shopOn;
    } cases[] = {
        {"short of gold", Currency::GOLD, 150, 3, 150, false, false, Currency::GOLD},
        {"enough gold", Currency::GOLD, 250, 3, 50, true, true, std::nullopt},
        {"enough gold but no life", Currency::GOLD, 250, 0, 50, true, false, Currency::LIVE},
        {"an advert song", Currency::ADS, 250, 3, 250, false, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GSetting::ListSong[1].Price = 200;
        GSetting::ListSong[1].PriceType = c.priceType;
        // The second case unlocks the song. Left in the list, it would make the third case the
        // play of an unlocked song.
        profile.UnlockedLevel.clear();
        profile.SetLastSongId("b.mp3");
        profile.Gold = c.gold;
        profile.Live = c.lives;
        game.ui.loadedLevels.clear();
        log.Clear();
        home.BtnLetgo_Click();
        EXPECT_EQ(profile.Gold, c.goldAfter);
        const bool unlocked = std::find(profile.UnlockedLevel.begin(), profile.UnlockedLevel.end(), "b.mp3") !=
                              profile.UnlockedLevel.end();
        EXPECT_EQ(unlocked, c.unlocked);
        EXPECT_EQ(game.ui.loadedLevels.size(), c.played ? 1u : 0u);
        if (c.played) {
            EXPECT_EQ(profile.Live, c.lives - 1) << "bought and played: a life spent";
        }
        // Checked both ways, so a shop opened without need fails too.
        EXPECT_EQ(log.Contains("PremiumShop::Init"), c.shopOn.has_value());
        if (c.shopOn) {
            EXPECT_TRUE(log.Contains("PremiumShop::Init: NONE " + std::string(CurrencyName(*c.shopOn))));
        }
    }
}

TEST_F(HomeControllerTest, LetsGoWithoutAPlayableLastSongOnlyLogs) {
    // An id that is set but matches no song, so the lookup fails.
    profile.SetLastSongId("gone.mp3");
    home.BtnLetgo_Click();
    EXPECT_TRUE(log.Contains("Last song not available in song list"));
    // With no songs and no last id there is nothing to fall back on, which gives the other
    // message.
    GSetting::ListSong.clear();
    profile.LastSongId.clear();
    home.BtnLetgo_Click();
    EXPECT_TRUE(log.Contains("Can't read last song id"));
    EXPECT_TRUE(game.ui.loadedLevels.empty());
}

TEST_F(HomeControllerTest, LetsGoOnAnUnlockedSongStartsItWithoutALife) {
    profile.UnlockLevel("b.mp3");
    profile.SetLastSongId("b.mp3");
    // No lives at all, so the play can go through only if none is asked for. In the purchase test
    // above the same button spends a life right after buying.
    profile.Live = 0;
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    home.BtnLetgo_Click();
    EXPECT_EQ(game.ui.loadedLevels.size(), 1u);
    EXPECT_EQ(profile.Live, 0);
    EXPECT_EQ(GSetting::SelectedId, 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + 1);
}

} // namespace hr::test
