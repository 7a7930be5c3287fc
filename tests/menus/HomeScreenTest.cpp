// The home screen in the whole game: its first frame, its panels, the popups of the day, the
// pooled song list and the ways a song starts from it.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "menus/SongObject.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "shell/UISupport.h"
#include "shop/DailyReward.h"
#include "shop/PremiumShop.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace hr::test {
namespace {

// Every test starts on the home screen of a returning player, in a whole game launched on a
// temporary data folder. `home` and `profile` point into the running world, so they are good only
// until the next launch, and `home` only until its scene is left.
class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        // A constructor cannot use ASSERT_TRUE, which returns from the function. A failed launch
        // is therefore reported, but the test body still runs.
        EXPECT_TRUE(world->Launch());
        home = HomeController::Instance;
        profile = PlayerData::Instance;
    }

    void SetRemote(RemoteKey key, RemoteValue value) { RemoteCfg::instance->RemoteDict[key] = std::move(value); }

    // Another launch on the same data folder and the same day: one more home visit.
    void Relaunch() {
        // The old world must be gone before the new one is built. Assigning directly would
        // construct the second while the first still held the class-wide instances. The data
        // folder stays, so the new launch finds what the last one saved.
        world.reset();
        world = std::make_unique<ShellWorld>(data.Path());
        ASSERT_TRUE(world->Launch());
        home = HomeController::Instance;
        profile = PlayerData::Instance;
    }

    std::set<int> RowIds() const {
        std::set<int> ids;
        // Rows are named "song-" and their id, so the number starts at character 5. The set drops
        // order and repeats, so two rows of the same id would count as one here.
        for (SongObject *row : home->allSongItem)
            ids.insert(std::stoi(row->node().Name().substr(5)));
        return ids;
    }

    // A missing image or sprite gives an empty name, so the comparison fails with a readable
    // message and not a crash. The button itself must not be null.
    static std::string SpriteOf(const Button *button) {
        const Image *image = button->node().GetComponent<Image>();
        return image && image->sprite ? image->sprite->name : std::string();
    }
    // Unlike the overload for buttons this one takes null, so the result of a Find can be passed
    // in unchecked.
    static std::string SpriteOf(const Node *node) {
        const Image *image = node ? node->GetComponent<Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : std::string();
    }

    // Declared before `world`, so it is destroyed after it and the folder still exists while the
    // game shuts down.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    HomeController *home = nullptr;
    PlayerData *profile = nullptr;
};

} // namespace

TEST_F(HomeScreenTest, BackFromARunOfAQuieterSongTheMusicFadesUpToFullVolumeAgain) {
    ASSERT_NE(SuperpoweredSDK::Instance, nullptr);
    SuperpoweredSDK::Instance->songVolume = 0.4f; // as a run of a song of volume 40 left it
    // Loading the home scene again takes the place of coming back from a run. The instance is
    // asked for afresh afterwards, since `home` belonged to the scene that was replaced.
    world->engine().LoadScene("1.Home");
    world->Step(2);
    ASSERT_NE(HomeController::Instance, nullptr);
    EXPECT_FLOAT_EQ(SuperpoweredSDK::Instance->songVolume, 1.0f);
}

TEST_F(HomeScreenTest, TheFirstFrameCountsTheVisitPlacesThePanelsAndBuildsTheList) {
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), 1);
    EXPECT_TRUE(world->log().Contains("LOAD_HOME_IN_DAY 1"));
    EXPECT_EQ(world->engine().TargetFrameRate(), 45);
    EXPECT_TRUE(UISupport::Instance->header->ActiveSelf());
    EXPECT_TRUE(AchievementData::GetCanShow());
    EXPECT_EQ(home->currentCenter, home->homeTrans);
    EXPECT_EQ(home->homeTrans->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(home->shopTrans->LocalPosition(), GSetting::RightPos);
    EXPECT_EQ(home->settingTrans->LocalPosition(), GSetting::RightPos);
    EXPECT_EQ(SpriteOf(home->btnHome), "btn_home_left_click");
    EXPECT_EQ(SpriteOf(home->btnShop->node().Find("Icon")), "icon_shop_deactive");
    EXPECT_TRUE(world->ui().IsVisible("Head/BtnLetgo"));
    EXPECT_FALSE(world->ui().IsVisible("Head/BtnCD"));

    // Six catalogue songs: rows 0 to 5, each 290 below the last, under the 380 of the head.
    ASSERT_EQ(GSetting::ListSong.size(), 6u);
    // 6 * 290 + 380 = 2120 units for this catalogue.
    EXPECT_EQ(home->levelListHeight, 6 * 290 + 380);
    EXPECT_EQ(RectTransform::Of(*home->contents).Size().y, home->levelListHeight);
    // The head fills the top 380 units, so its centre lies 190 below the upper edge: 1060 - 190 =
    // 870.
    EXPECT_EQ(home->headItem->LocalPosition().y, home->levelListHeight / 2 - 190);
    // The content is placed so that half its height above its position is 810, however long the
    // list is: here 810 - 1060 = -250.
    EXPECT_EQ(home->contents->LocalPosition().y, 810 - home->levelListHeight / 2);
    EXPECT_EQ(RowIds(), (std::set<int>{0, 1, 2, 3, 4, 5}));
    // The id comes from the row's name and not from its place in the container, so this loop does
    // not depend on the order in which rows were made.
    for (SongObject *row : home->allSongItem) {
        const int id = std::stoi(row->node().Name().substr(5));
        SCOPED_TRACE(id);
        EXPECT_EQ(row->node().LocalPosition().y, home->startY - 290.0f * static_cast<float>(id));
        EXPECT_EQ(row->songInfor.Path, GSetting::ListSong[static_cast<size_t>(id)].Path);
        EXPECT_EQ(row->node().Parent(), home->contents);
    }
    EXPECT_EQ(home->lastSongName->text, GSetting::ListSong[0].Name) << "no last song yet: the first";
    EXPECT_TRUE(home->isLoadListSongDone);
    EXPECT_EQ(world->Errors(), "");
}

TEST_F(HomeScreenTest, EachTabParksThePanelsAndSlidesTheWantedOneToTheFront) {
    const glm::vec3 L = GSetting::LeftPos, R = GSetting::RightPos, O(0.0f);
    ASSERT_EQ(L, glm::vec3(-2160, 0, 0));
    // The rows form one chain, each starting from the tab the last one opened, and together cover
    // all six changes between the three tabs. Where a hidden panel is parked depends on the way
    // taken: coming home from the settings leaves the shop on the right, but coming home from the
    // shop leaves it on the left. Reordering the cases would break the expected positions.
    struct Case {
        const char *tab;
        glm::vec3 homeAt, shopAt, settingsAt;
        const char *pressedSprite;
    } cases[] = {
        {"Tabs/BtnShop", R, O, R, "btn_home_center_click"},    // home -> shop
        {"Tabs/BtnSettings", L, L, O, "btn_home_right_click"}, // shop -> settings
        {"Tabs/BtnHome", O, R, R, "btn_home_left_click"},      // settings -> home
        {"Tabs/BtnSettings", L, R, O, "btn_home_right_click"}, // home -> settings
        {"Tabs/BtnShop", R, O, R, "btn_home_center_click"},    // settings -> shop
        {"Tabs/BtnHome", O, L, R, "btn_home_left_click"},      // shop -> home
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(world->ui().Click(c.tab));
        // The switch needs this frame to finish. Without it the next click would come while the
        // panels are still moving and be ignored.
        world->Step();
        EXPECT_FALSE(home->isMoving) << "a switch ends a frame later";
        EXPECT_EQ(home->homeTrans->LocalPosition(), c.homeAt);
        EXPECT_EQ(home->shopTrans->LocalPosition(), c.shopAt);
        EXPECT_EQ(home->settingTrans->LocalPosition(), c.settingsAt);
        Node *tab = world->ui().Find(c.tab);
        EXPECT_EQ(SpriteOf(tab), c.pressedSprite);
        // Picks the panel expected in front from the end of the tab's path.
        hr::Node *front = std::string(c.tab).ends_with("Shop")       ? home->shopTrans
                          : std::string(c.tab).ends_with("Settings") ? home->settingTrans
                                                                     : home->homeTrans;
        EXPECT_EQ(home->currentCenter, front);
    }
}

TEST_F(HomeScreenTest, TwoTabPressesInOneFrameSwitchOnceAndTheFrontTabMovesNothing) {
    // The handlers are called directly so that both presses fall into one frame. The second meets
    // a switch still under way and is dropped, leaving the shop in front.
    home->BtnShop_Click();
    home->BtnSettings_Click();
    EXPECT_EQ(home->currentCenter, home->shopTrans);
    EXPECT_EQ(SpriteOf(home->btnShop), "btn_home_center_click") << "the second press changes no look either";
    world->Step();
    EXPECT_FALSE(home->isMoving);

    const glm::vec3 homeAt = home->homeTrans->LocalPosition();
    const glm::vec3 settingsAt = home->settingTrans->LocalPosition();
    // The shop is in front already. No frame is stepped after this press, so `isMoving` would
    // still be true if it had started a switch.
    home->BtnShop_Click();
    EXPECT_FALSE(home->isMoving);
    EXPECT_EQ(home->shopTrans->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(home->homeTrans->LocalPosition(), homeAt);
    EXPECT_EQ(home->settingTrans->LocalPosition(), settingsAt);
}

TEST_F(HomeScreenTest, TheDailyGiftsOpenHalfASecondIntoTheFirstVisitOfTheDayOnly) {
    // A new day: the launch's count starts again, and a gift waits.
    AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, 0);
    // These values go in before the relaunch because the new launch reads them from the saved
    // data. With the count at 0, the launch that follows makes it 1, the first visit of the day.
    profile->SetIntValue("DailyGiftReceived", 0);
    profile->SetIntValue("DailyGiftUnlocked", 1);
    Relaunch();
    ASSERT_EQ(profile->DailyGiftUnlocked, 1);
    ASSERT_NE(DailyReward::Instance, nullptr);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), 1);
    // The half second ends somewhere between 25 and 35 steps after the launch, so the two checks
    // hold it from both sides.
    world->Step(25);
    EXPECT_FALSE(DailyReward::Instance->IsShown()) << "not before half a second";
    EXPECT_EQ(home->loadSaleCalls, 0);
    world->Step(10);
    EXPECT_TRUE(DailyReward::Instance->IsShown());
    EXPECT_EQ(home->loadSaleCalls, 1) << "the sale and the challenge are set up on every visit";
    EXPECT_EQ(home->loadChallengeCalls, 1);

    for (int visit = 2; visit <= 4; ++visit) {
        SCOPED_TRACE(visit);
        Relaunch();
        // The gifts opened within 35 steps on the first visit, so 40 are enough to show that they
        // stay closed on this one. Each relaunch builds a new home, which is why the call counts
        // below are 1 again and do not add up.
        world->Step(40);
        EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), visit);
        EXPECT_FALSE(DailyReward::Instance->IsShown()) << "the gift still waits, but not on this visit";
        EXPECT_EQ(home->loadSaleCalls, 1);
        EXPECT_EQ(home->loadChallengeCalls, 1);
    }
}

TEST_F(HomeScreenTest, TheListKeepsAWindowOfPooledRowsAroundTheView) {
    const Song model = GSetting::ListSong[1];
    // Twenty copies of one song make the list longer than the view. Each then gets its own path so
    // that they count as different songs.
    GSetting::ListSong.assign(20, model);
    for (size_t i = 0; i < GSetting::ListSong.size(); ++i)
        GSetting::ListSong[i].Path = "song" + std::to_string(i) + ".mp3";
    home->LoadSong(false);
    // A fresh load builds rows 0 to 6, one more than the scroll handler keeps at the same place in
    // the first case below.
    EXPECT_EQ(RowIds(), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // With 20 songs the height is 20 * 290 + 380 = 6180, so the content starts at 810 - 3090 =
    // -2280.
    const float start = 810 - home->levelListHeight / 2;
    // Row 6 joins at 380 and each further row 290 later: 7 at 670 and 8 at 960, where row 0
    // leaves. The pair 379 and 380 pins the edge. A jump of 5000 shares no row with the window
    // before it and stops at the last song, 19, and the final case goes all the way back.
    struct Case {
        float moved; // design units toward the later rows
        std::set<int> rows;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5}},         {379, {0, 1, 2, 3, 4, 5}},       {380, {0, 1, 2, 3, 4, 5, 6}},
        {670, {0, 1, 2, 3, 4, 5, 6, 7}}, {960, {1, 2, 3, 4, 5, 6, 7, 8}}, {5000, {14, 15, 16, 17, 18, 19}},
        {0, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moved);
        home->contents->SetLocalPosition(glm::vec3(0.0f, start + c.moved, 0.0f));
        // The zero argument shows that the window follows from the content's position and not from
        // the value passed in.
        home->ScrollMoved(glm::vec2(0.0f));
        EXPECT_EQ(RowIds(), c.rows);
    }
    // The widest windows above, 0 to 7 and 1 to 8, hold eight rows. A higher count would mean that
    // rows were created while released ones lay unused.
    EXPECT_LE(world->engine().Pools().CreatedCount(HomeController::kSongItemTemplate), 8)
        << "rows come back from the pool";

    // The scroll view reports its own moves to the list.
    home->contents->SetLocalPosition(glm::vec3(0.0f, start + 960, 0.0f));
    // ScrollMoved is not called by hand this time, so row 0 can go only if the frame itself passes
    // the move on.
    world->Step();
    EXPECT_FALSE(RowIds().contains(0));
}

TEST_F(HomeScreenTest, TheMusicEventBannerLeadsTheListOutsideContentTeamMode) {
    // Caps the catalogue at six songs, as the row numbers below count on that.
    GSetting::ListSong.resize(std::min<size_t>(GSetting::ListSong.size(), 6));
    GSetting::isEventNote = true;
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 0);
    home->LoadSong(false);
    // The banner takes row 0 and moves every song down by one, so song i sits in row i + 1 and six
    // songs end at row 6.
    EXPECT_EQ(home->MaxRowId(), 6);
    // Finds a row by name, or gives null if it is not built, since the position in the container
    // is no proof of the id.
    auto rowNamed = [&](const std::string &name) -> SongObject * {
        for (SongObject *row : home->allSongItem)
            if (row->node().Name() == name)
                return row;
        return nullptr;
    };
    SongObject *banner = rowNamed("song-0");
    SongObject *last = rowNamed("song-6");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(banner->objectType, SongObject::kBannerRow);
    EXPECT_FALSE(banner->btnPlay->node().ActiveSelf());
    EXPECT_EQ(last->songInfor.Path, GSetting::ListSong[5].Path);
    EXPECT_TRUE(home->isSendShowBanner);
    // Row 7 lies past MaxRowId, and asking for it gives null instead of a row.
    EXPECT_EQ(home->LoadSongById(7), nullptr);

    // Each of the two reasons to hide the banner is tried alone: first the content tool with the
    // prize not yet won, then the won prize with the tool off.
    GSetting::IsUseContentTool = true;
    EXPECT_FALSE(HomeController::HasBanner());
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 3);
    GSetting::IsUseContentTool = false;
    EXPECT_FALSE(HomeController::HasBanner()) << "the prize is won";
}

TEST_F(HomeScreenTest, TheRowsShowTheirStatesFromThePriceAndTheProfile) {
    // The built-in catalogue with diamonds off: two free songs, 200 gold, an advert, 500 gold and
    // a song of stars, which is an advert song while star unlocks are off.
    auto row = [&](int id) { return home->allSongItem[static_cast<size_t>(id)]; };
    ASSERT_EQ(home->allSongItem.size(), 6u);
    for (int id : {0, 1}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(row(id)->btnPlay->node().ActiveSelf());
        EXPECT_FALSE(row(id)->btnUnlock->node().ActiveSelf());
        EXPECT_TRUE(row(id)->starsTransform->ActiveSelf());
        EXPECT_EQ(SpriteOf(&row(id)->border->node()), "song_unlock");
        EXPECT_EQ(row(id)->songName->color.a, 1.0f);
    }
    // Nothing here bought or played this song, so the profile can only have gained it from the
    // game's own handling.
    EXPECT_NE(std::find(profile->UnlockedLevel.begin(), profile->UnlockedLevel.end(), "morning_run.mp3"),
              profile->UnlockedLevel.end())
        << "a free song is the player's once its row is seen";

    SongObject *gold = row(2);
    EXPECT_FALSE(gold->btnPlay->node().ActiveSelf());
    EXPECT_TRUE(gold->btnUnlock->node().ActiveSelf());
    EXPECT_EQ(gold->btnUnlock->node().Find("value")->GetComponent<Text>()->text, "200");
    EXPECT_EQ(SpriteOf(gold->btnUnlock->node().Find("icon")), "icon_gold");
    EXPECT_TRUE(gold->btnTry->node().ActiveSelf()) << "a song with a try";
    EXPECT_EQ(SpriteOf(&gold->border->node()), "song_lock");
    // A locked song's name is drawn at half opacity, against 1.0 for the free ones above.
    EXPECT_EQ(gold->songName->color.a, 0.5f);
    EXPECT_TRUE(gold->songLevel->node().ActiveSelf());
    EXPECT_EQ(gold->songLevel->text, "Normal");

    EXPECT_TRUE(row(3)->btnUnlockAds->node().ActiveSelf());
    EXPECT_FALSE(row(3)->btnUnlock->node().ActiveSelf());

    SongObject *stars = row(5);
    // The star song shows the advert button in place of its star lock, although its price in the
    // catalogue is still in stars.
    EXPECT_TRUE(stars->btnUnlockAds->node().ActiveSelf());
    EXPECT_FALSE(stars->objUnlockBySong->ActiveSelf());
    EXPECT_EQ(GSetting::ListSong[5].PriceType, Currency::STAR) << "the row does not rewrite the catalogue";

    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(row(id)->songIdCount->text, std::to_string(id + 1));
}

TEST_F(HomeScreenTest, ARowsPlaySpendsALifeAndHandsTheSongToTheRun) {
    profile->SetIntValue("PlayerLive", 5);
    // The count is taken beforehand and compared as a difference, so starts already counted do not
    // matter.
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    ASSERT_TRUE(world->ui().Click("song-0/BtnPlay")) << world->Errors();
    EXPECT_EQ(profile->Live, 4);
    EXPECT_EQ(GSetting::SelectedId, 0);
    EXPECT_EQ(GSetting::SelectedPath, GSetting::FirstSong);
    EXPECT_EQ(GSetting::GameMode, GameMode::NORMAL);
    EXPECT_EQ(GSetting::LineMode, LineMode::THREE);
    EXPECT_EQ(profile->LastSongId, GSetting::FirstSong);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + 1);
    // This and the checks above run straight after the click, before any further step, so `home`
    // is still there to be read. The rows are given back now and not when the scene goes.
    EXPECT_TRUE(home->allSongItem.empty()) << "the rows went back to the pool";
    EXPECT_FALSE(AchievementData::GetCanShow());
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0)) << world->Errors();
    // Once the run exists the home is gone and `home` dangles, so only the class-wide field may be
    // asked.
    EXPECT_EQ(HomeController::Instance, nullptr);
}

TEST_F(HomeScreenTest, ThePlayButtonStartsTheFirstSongForFree) {
    // The starting values differ from what the button sets: no lives, another last song and
    // another selected id. The checks below can then tell what it overwrites from what it leaves
    // alone.
    profile->SetIntValue("PlayerLive", 0);
    profile->SetLastSongId("morning_run.mp3");
    GSetting::SelectedId = 3;
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    ASSERT_TRUE(world->ui().Click("Head/BtnPlay")) << world->Errors();
    EXPECT_EQ(GSetting::SelectedId, 0);
    EXPECT_EQ(GSetting::SelectedPath, GSetting::FirstSong);
    EXPECT_EQ(profile->Live, 0);
    // Unlike a row's play, this button counts no song start, spends no life and leaves the last
    // song as it was.
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts);
    EXPECT_EQ(profile->LastSongId, "morning_run.mp3");
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0)) << world->Errors();
}

TEST_F(HomeScreenTest, LetsGoReplaysAnUnlockedLastSongWithoutALife) {
    // With no lives left, the run can start only if the replay asks for none.
    profile->SetIntValue("PlayerLive", 0);
    profile->SetLastSongId(GSetting::FirstSong);
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    ASSERT_TRUE(world->ui().Click("Head/BtnLetgo")) << world->Errors();
    EXPECT_EQ(GSetting::SelectedPath, GSetting::FirstSong);
    EXPECT_EQ(profile->Live, 0);
    // The replay is free but still counts as a song start, which sets it apart from the head's
    // play button.
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + 1);
    // Rules out that the press opened the shop window over the missing lives.
    EXPECT_FALSE(PremiumShop::IsWindowActive());
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0)) << world->Errors();
}

} // namespace hr::test
