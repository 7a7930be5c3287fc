// The settings panel of the home screen in the whole game, worked through taps: its rows, the
// switches and what they change, the rate row, the debug controls of development builds, and the
// hidden content-source switch with its answers, failures and time-out.

#include "menus/SettingManager.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ContentSourceSwitch.h"
#include "shell/NoticeMessage.h"
#include "shell/UISupport.h"
#include "songs/PelContentTool.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/FileSelector.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

constexpr std::string_view kPanel = "SettingPanel/";
// A full path, given straight to Click(); Tap() would put the panel's name in front a second time.
constexpr std::string_view kSwitch = "SettingPanel/Version/BtnSwitchContentMode";

class SettingManagerTest : public ::testing::Test {
protected:
    // The work is in Start(), so that Restart() can repeat it within one test.
    SettingManagerTest() { Start(); }

    void Start() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        // Set before the launch. Requests for the content list then wait until a test calls
        // AnswerRequest, which decides when the answer comes and what it says.
        PelContentTool::HoldRequests(true);
        // Kept instead of asserted, because a fatal ASSERT cannot be used in a constructor; the
        // tests check it first.
        launched = world->Launch();
        // Far past the visits that open a popup of the day, so none covers the settings.
        AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, 10);
        // Read again after each launch or home load, since the new scene brings its own panel and
        // the old pointer no longer counts.
        panel = SettingManager::Instance;
    }
    // Another launch on the same data folder.
    void Restart() {
        // The old world has to be gone before the next is built. Start() alone would build the new
        // one first and drop the old one on assignment, so two would be alive at once on the same
        // folder.
        world.reset();
        Start();
    }
    // The home scene again, with the global settings as they now stand.
    void ReloadHome() {
        // Flags such as IsRelease and the remote values are read while the scene is built, so a
        // test sets them first and then calls this.
        world->engine().LoadScene(std::string(UISupport::SCENE_HOME));
        world->Step(2);
        panel = SettingManager::Instance;
    }
    void ShowSettings() {
        ASSERT_TRUE(world->ui().Click("Tabs/BtnSettings"));
        world->Step();
        ASSERT_EQ(HomeController::Instance->currentCenter, HomeController::Instance->settingTrans);
    }
    Status Tap(std::string_view path) { return world->ui().Click(std::string(kPanel) + std::string(path)); }
    // Keeps count across panel changes: the sixth tap leads back to the home panel, so the
    // settings are opened again before a further tap.
    void TapSwitch(int taps) {
        for (int i = 0; i < taps; ++i) {
            if (HomeController::Instance->currentCenter != HomeController::Instance->settingTrans)
                ShowSettings();
            // A failed ASSERT ends just this helper, not the test that called it.
            ASSERT_TRUE(world->ui().Click(kSwitch));
        }
    }
    static std::string SpriteOf(const Node *node) {
        const Image *image = node ? node->GetComponent<Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : std::string();
    }
    // A node without a label gives "(no key)", which cannot be taken for a real key when compared.
    static std::string KeyOf(const Node *node) {
        const LocalizedText *label = node ? node->GetComponent<LocalizedText>() : nullptr;
        return label ? label->key : std::string("(no key)");
    }
    // A successful answer with `count` songs numbered from 0. The title and singer are the same
    // for each, so the song names the tests expect can come just from the file name in the link.
    static PelInfoWithContentResult Songs(int count) {
        PelInfoWithContentResult r;
        r.resultCode = PelContentResultCode::Success;
        r.info = "Success";
        for (int i = 0; i < count; ++i)
            r.linkData.push_back({"Song", "Singer",
                                  "https://store.example/team/team_song_" + std::to_string(i) + ".mp3", "2026-01-02",
                                  "https://store.example/team/team_song_" + std::to_string(i) + ".bin"});
        return r;
    }
    // The `info` text is what the error line in the log has to end with.
    static PelInfoWithContentResult Failure() {
        PelInfoWithContentResult r;
        r.resultCode = PelContentResultCode::DownloadFailed;
        r.info = "DownloadFailed: 503";
        return r;
    }
    // Counts the notices shown so far with exactly this text, including those already closed, so a
    // repeated one raises the count.
    int Notices(std::string_view text) const {
        const auto &all = UISupport::Instance->notices;
        return static_cast<int>(std::count(all.begin(), all.end(), std::string(text)));
    }
    bool OverlayShown() const { return UISupport::Instance->objAdsSupport->ActiveSelf(); }

    // Declared before `world`, so it outlives it; Restart() relies on the folder staying between
    // two worlds.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    bool launched = false;
    SettingManager *panel = nullptr;
};

} // namespace

TEST_F(SettingManagerTest, TheRowsStandWhereTheVibrationRowLeavesThem) {
    ASSERT_TRUE(launched) << world->Errors();
    struct Case {
        const char *name;
        bool vibrate;
        SettingManager::RowLayout at;
    } cases[] = {{"built-in configuration: no vibration row", false, SettingManager::kWithoutVibrate},
                 {"a remote vibration switch on", true, SettingManager::kWithVibrate}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One of the two remote vibration switches is enough to show the row; the restart test
        // uses the other.
        RemoteCfg::instance->RemoteDict[RemoteKey::ActiveVibrateDie] = c.vibrate ? 1 : 0;
        ReloadHome();
        ASSERT_NE(panel, nullptr);
        // The button sits inside its row, so the row's position is that of the button's parent.
        const auto y = [&](hr::Button *button) { return button->node().Parent()->LocalPosition().y; };
        EXPECT_EQ(y(panel->btnSound), c.at.sound);
        EXPECT_EQ(y(panel->btnMusic), c.at.music);
        EXPECT_EQ(panel->btnVibrate->node().Parent()->ActiveSelf(), c.vibrate);
        // The position of the vibration row counts just when the row is shown.
        if (c.vibrate) {
            EXPECT_EQ(y(panel->btnVibrate), c.at.vibrate);
        }
        EXPECT_EQ(y(panel->btnLanguage), c.at.language);
        EXPECT_EQ(y(panel->btnRate), c.at.rate);
        EXPECT_EQ(y(panel->btnPolicy), c.at.policy);
        EXPECT_EQ(y(panel->btnCredit), c.at.credit);
    }
    // The loop compares the rows with the same tables the panel is laid out from, so a changed
    // table would pass it. These two numbers pin the tables themselves.
    EXPECT_EQ(SettingManager::kWithoutVibrate.language, 140);
    EXPECT_EQ(SettingManager::kWithVibrate.credit, -670);
    EXPECT_EQ(world->Errors(), "");
}

TEST_F(SettingManagerTest, TheDebugControlsShowOnlyOutsideReleaseBuildsAndTheImportOpensTheBrowser) {
    ASSERT_TRUE(launched) << world->Errors();
    ASSERT_TRUE(GSetting::IsRelease) << "the shipped launch scene is a release build";
    ShowSettings();
    // The same four controls are checked hidden in the release build and visible after the flag
    // changes.
    const char *controls[] = {"Debug/RowGodMode/BtnGodMode", "Debug/BtnShowAds", "Debug/BtnSelect",
                              "Debug/BtnRemoveNoteEvent"};
    for (const char *control : controls)
        EXPECT_FALSE(world->ui().IsVisible(std::string(kPanel) + control)) << control;
    EXPECT_EQ(FileSelector::Instance, nullptr) << "no browser in a release build";
    EXPECT_TRUE(world->ui().IsVisible(kSwitch)) << "the hidden switch works in every build";
    EXPECT_TRUE(world->ui().IsVisible("SettingPanel/Title"));

    // Changing the flag alone does not touch the panel already built, so the home scene is loaded
    // again. The file browser is then there too, closed until it is asked for.
    GSetting::IsRelease = false;
    ReloadHome();
    ShowSettings();
    for (const char *control : controls)
        EXPECT_TRUE(world->ui().IsVisible(std::string(kPanel) + control)) << control;
    ASSERT_NE(FileSelector::Instance, nullptr);
    EXPECT_FALSE(FileSelector::Instance->IsShown());
    ASSERT_TRUE(Tap("Debug/BtnSelect"));
    world->Step(2);
    EXPECT_TRUE(FileSelector::Instance->IsShown());
    EXPECT_TRUE(world->ui().IsVisible("FileSelector/Window"));

    // The import's closing notice closes the browser and goes back to the home panel.
    UISupport::ShowNoticeMessage(NoticeMessage::kImportDone);
    // Half a second of frames, so that the notice is open before its button is pressed.
    world->Step(30);
    Status closed = world->ui().Click("NoticeMessage/Window/0.BtnClose");
    ASSERT_TRUE(closed) << closed.ErrorMessage();
    world->Step(30);
    EXPECT_FALSE(FileSelector::Instance->IsShown());
    EXPECT_EQ(HomeController::Instance->currentCenter, HomeController::Instance->homeTrans);
}

TEST_F(SettingManagerTest, EachSwitchActsAtOnceAndIsKeptAcrossARestart) {
    ASSERT_TRUE(launched) << world->Errors();
    ShowSettings();
    // The three switches have to start on, or the taps below would turn them on instead of off.
    ASSERT_TRUE(PlayerData::Instance->IsSoundOn && PlayerData::Instance->IsMusicOn && PlayerData::Instance->IsVibrate);
    EXPECT_EQ(panel->lbSound->text, "On");
    EXPECT_EQ(SpriteOf(panel->btnSound->node().Find("Icon")), "icon_sound");

    ASSERT_TRUE(Tap("RowSound/BtnSound"));
    EXPECT_FALSE(PlayerData::Instance->IsSoundOn);
    // No frame is stepped between the tap and this check, so the tap itself has to set the volume.
    EXPECT_EQ(SoundManager::instance->soundVolume, 0.0f) << "interface sounds silent at once";
    EXPECT_EQ(panel->lbSound->text, "Off");
    EXPECT_EQ(SpriteOf(panel->btnSound->node().Find("Icon")), "icon_sound_off");

    ASSERT_TRUE(Tap("RowMusic/BtnMusic"));
    EXPECT_FALSE(PlayerData::Instance->IsMusicOn);
    EXPECT_EQ(SuperpoweredSDK::Instance->GetVolume(), 0.0f) << "music silent at once";
    EXPECT_EQ(panel->lbMusic->text, "Off");
    EXPECT_EQ(SpriteOf(panel->btnMusic->node().Find("Icon")), "icon_music_off");

    // The vibration row shows when a remote vibration switch is on.
    RemoteCfg::instance->RemoteDict[RemoteKey::ActiveVibrateEarn] = 1;
    // The row is shown or left out when the scene is built, so the new remote value needs a
    // reload. The sound and music switches stay off across it.
    ReloadHome();
    ShowSettings();
    ASSERT_TRUE(Tap("RowVibrate/BtnVibrate"));
    EXPECT_FALSE(PlayerData::Instance->IsVibrate) << "the run's vibrations ask this flag";
    EXPECT_EQ(panel->lbVibrate->text, "Off");
    EXPECT_EQ(SpriteOf(panel->btnVibrate->node().Find("Icon")), "icon_vibrate_off");

    Restart();
    ASSERT_TRUE(launched) << world->Errors();
    EXPECT_FALSE(PlayerData::Instance->IsSoundOn);
    EXPECT_FALSE(PlayerData::Instance->IsMusicOn);
    // Vibration is checked by the saved flag alone, without looking at its row.
    EXPECT_FALSE(PlayerData::Instance->IsVibrate);
    EXPECT_EQ(SoundManager::instance->soundVolume, 0.0f);
    EXPECT_EQ(SuperpoweredSDK::Instance->GetVolume(), 0.0f);
    EXPECT_EQ(panel->lbSound->text, "Off");
    EXPECT_EQ(panel->lbMusic->text, "Off");

    // And back on.
    ShowSettings();
    ASSERT_TRUE(Tap("RowSound/BtnSound"));
    ASSERT_TRUE(Tap("RowMusic/BtnMusic"));
    // Switched on, interface sounds play at 0.3 and music at 1.0, so the volume comes back to its
    // normal level.
    EXPECT_EQ(SoundManager::instance->soundVolume, 0.3f);
    EXPECT_EQ(SuperpoweredSDK::Instance->GetVolume(), 1.0f);
    EXPECT_EQ(panel->lbMusic->text, "On");
}

TEST_F(SettingManagerTest, TheRateRowSaysUpdateWhenANewerVersionIsAnnounced) {
    ASSERT_TRUE(launched) << world->Errors();
    struct Case {
        // The running build is 0.1.0. An empty text and the same version keep the rating label,
        // while 0.2 counts as newer although it has just two parts.
        const char *lastVersion;
        const char *label, *title;
    } cases[] = {{"", "RateNow", "SupportUs"}, {"0.1.0", "RateNow", "SupportUs"}, {"0.2", "UpdateNow", "NewVersion"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lastVersion);
        RemoteCfg::instance->RemoteDict[RemoteKey::LastVersion] = std::string(c.lastVersion);
        ReloadHome();
        // The localization keys are compared, so the check does not depend on the language; the
        // shown text is checked once after the loop.
        EXPECT_EQ(KeyOf(&panel->lbRate->node()), c.label);
        EXPECT_EQ(KeyOf(panel->btnRate->node().Find("Title")), c.title);
    }
    // The panel is still the one of the last case, where 0.2 was announced.
    EXPECT_EQ(panel->lbRate->text, "Update now");
    ShowSettings();
    ASSERT_TRUE(Tap("RowRate/BtnRate"));
    const auto &opened = world->services().device().OpenedUrls();
    ASSERT_FALSE(opened.empty());
    // The update label does not change where the tap leads: it opens the app's own address.
    EXPECT_EQ(opened.back(), UISupport::GetAppUrl());
    EXPECT_EQ(panel->lbVersion->text, "V0.1.0");
}

TEST_F(SettingManagerTest, GodModeFromTheDebugSwitchStaysUntilSwitchedOff) {
    ASSERT_TRUE(launched) << world->Errors();
    GSetting::IsRelease = false;
    ReloadHome();
    ShowSettings();
    EXPECT_EQ(panel->lbGodMode->text, "Off");
    ASSERT_TRUE(Tap("Debug/RowGodMode/BtnGodMode"));
    EXPECT_TRUE(GSetting::IsGodMode);
    EXPECT_TRUE(GSetting::IsDebugGodMode) << "what ends a try's god mode leaves this one";
    EXPECT_EQ(panel->lbGodMode->text, "On");
    // A new panel reads the state from the global flag, so the label has to say On without another
    // tap.
    ReloadHome();
    EXPECT_EQ(panel->lbGodMode->text, "On");
    ShowSettings();
    ASSERT_TRUE(Tap("Debug/RowGodMode/BtnGodMode"));
    // Switching off clears both flags; leaving the debug one set would keep this god mode alive
    // past the switch.
    EXPECT_FALSE(GSetting::IsGodMode);
    EXPECT_FALSE(GSetting::IsDebugGodMode);
}

TEST_F(SettingManagerTest, TheDebugResetRestartsTheMusicEventAndTheTestAdvertOnlyLogs) {
    ASSERT_TRUE(launched) << world->Errors();
    GSetting::IsRelease = false;
    // Values that differ from those after the reset, so that a reset that did nothing would show.
    AchievementData::SetInt(AchievementType::NOTE_EVENT, 7);
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 2);
    Song prize;
    prize.Name = "Prize";
    prize.Path = "prize.mp3";
    PlayerData::Instance->UnlockedEventSong = {prize};
    PlayerData::Instance->WriteEventSong();
    // Shows that the prize song was really stored; otherwise the empty value after the reset would
    // prove nothing.
    ASSERT_NE(world->services().preferences().GetString("UnlockedEventSong", ""), "");
    ReloadHome();
    ShowSettings();
    ASSERT_TRUE(Tap("Debug/BtnRemoveNoteEvent"));
    // The reset sets the event's counter to 100 and not to 0, while the earned count goes back to
    // 0.
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT), 100);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN), 0);
    EXPECT_TRUE(PlayerData::Instance->UnlockedEventSong.empty());
    // The default "?" would come back if the key were missing, so an empty result means an empty
    // list was written.
    EXPECT_EQ(world->services().preferences().GetString("UnlockedEventSong", "?"), "") << "written at once";

    const int gold = PlayerData::Instance->Gold;
    ASSERT_TRUE(Tap("Debug/BtnShowAds"));
    // The advert closes some frames after the tap, so its closing line is waited for rather than
    // checked at once.
    ASSERT_TRUE(world->StepUntil([&] { return world->log().Contains("Closed rewarded from: "); }, 5.0));
    EXPECT_TRUE(world->log().Contains("-> Completed True"));
    EXPECT_EQ(PlayerData::Instance->Gold, gold) << "no reward";
}

TEST_F(SettingManagerTest, TheSixthTapAsksForTheContentListAndItsSongsBecomeTheList) {
    ASSERT_TRUE(launched) << world->Errors();
    // The built-in catalogue has six songs; the number is the sign of it in the tests below.
    ASSERT_EQ(GSetting::ListSong.size(), 6u);
    TapSwitch(5);
    EXPECT_EQ(PelContentTool::RequestCount(), 0) << "five taps do nothing";
    EXPECT_FALSE(OverlayShown());
    TapSwitch(1);
    // The sixth tap in a row sends one request and shows the overlay. The song list stays as it
    // was until the answer comes.
    EXPECT_EQ(PelContentTool::RequestCount(), 1);
    EXPECT_TRUE(PelContentTool::HasKey());
    EXPECT_TRUE(GSetting::IsInitContentTool);
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(GSetting::IsUseContentTool) << "the mode waits for the answer";
    EXPECT_EQ(HomeController::Instance->currentCenter, HomeController::Instance->homeTrans);

    const int n = 4;
    world->Step(30);
    // The answer is handled inside this call: the checks that follow step no frame.
    ASSERT_TRUE(PelContentTool::AnswerRequest(Songs(n)));
    EXPECT_TRUE(GSetting::IsUseContentTool);
    EXPECT_FALSE(OverlayShown());
    ASSERT_EQ(GSetting::ListSong.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const Song &song = GSetting::ListSong[static_cast<size_t>(i)];
        // For the third song, with i at 2, the link ends in team_song_2.mp3. This gives level 2,
        // that file name as the path and "team song 2" as the name: the extension is dropped and
        // underscores become spaces.
        EXPECT_EQ(song.Level, i);
        EXPECT_EQ(song.Path, "team_song_" + std::to_string(i) + ".mp3");
        EXPECT_EQ(song.Name, "team song " + std::to_string(i));
        // Songs from the content list share one price type and one theme, whatever the list says.
        EXPECT_EQ(song.PriceType, Currency::ADS);
        EXPECT_EQ(song.Theme, 3);
    }
    // Row ids count from 0, so four songs end at 3 and the six of the catalogue at 5.
    EXPECT_EQ(HomeController::Instance->MaxRowId(), n - 1) << "the home list shows the content songs";
    // 61 seconds of frames, past the one-minute time-out, to show that an answered request leaves
    // no timer running.
    world->Step(60 * 61);
    EXPECT_EQ(Notices(ContentSourceSwitch::kTimeoutText), 0);

    // Six more taps: back to the catalogue, read through its guarded loader.
    TapSwitch(6);
    EXPECT_FALSE(GSetting::IsUseContentTool);
    // Going back needs no request, so the count stays at 1.
    EXPECT_EQ(PelContentTool::RequestCount(), 1);
    EXPECT_EQ(GSetting::ListSong.size(), 6u);
    EXPECT_EQ(HomeController::Instance->MaxRowId(), 5);
    EXPECT_FALSE(world->log().Contains("LueQu0WU")) << "the key is never logged";
}

TEST_F(SettingManagerTest, AnUnreadableCatalogueFileFallsBackToTheBuiltInOneOnTheWayBack) {
    ASSERT_TRUE(launched) << world->Errors();
    TapSwitch(6);
    ASSERT_TRUE(PelContentTool::AnswerRequest(Songs(2)));
    ASSERT_TRUE(GSetting::IsUseContentTool);
    // The two bad files are an empty one and one whose only row has fewer columns than a song
    // needs.
    for (const char *content : {"", "Level,Path\n3,short\n"}) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(world->services().files().WriteAtomic(UISupport::GetPersistentPath() + "songconfig.csv", content));
        // In the first round the content mode is still on from above. The first round ends in the
        // catalogue, so the second has to switch over again before it can come back.
        if (!GSetting::IsUseContentTool) {
            TapSwitch(6);
            ASSERT_TRUE(PelContentTool::AnswerRequest(Songs(2)));
        }
        // The catalogue file is read on the way back, so the text written above takes effect here.
        TapSwitch(6);
        EXPECT_FALSE(GSetting::IsUseContentTool);
        EXPECT_EQ(GSetting::ListSong.size(), 6u);
        // The count alone could be met by other songs; the first path shows that it is the
        // built-in list.
        EXPECT_EQ(GSetting::ListSong[0].Path, "hueroll_first.mp3");
    }
    std::filesystem::remove(UISupport::GetPersistentPath() + "songconfig.csv");
    TapSwitch(6);
    ASSERT_TRUE(PelContentTool::AnswerRequest(Songs(2)));
    TapSwitch(6);
    EXPECT_EQ(GSetting::ListSong.size(), 6u) << "a missing file gives the built-in catalogue";
}

TEST_F(SettingManagerTest, AFailedAnswerEndsTheWaitAtOnceWithTheNotice) {
    ASSERT_TRUE(launched) << world->Errors();
    TapSwitch(6);
    world->Step(10);
    ASSERT_TRUE(PelContentTool::AnswerRequest(Failure()));
    // Checked without stepping a frame, so the failure itself removes the overlay and not the
    // time-out.
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Notices(ContentSourceSwitch::kTimeoutText), 1);
    EXPECT_FALSE(GSetting::IsUseContentTool);
    EXPECT_FALSE(ContentSourceSwitch::Instance->isContentTimerCount());
    EXPECT_TRUE(world->log().Contains("Content Tool Load Song Have Error:DownloadFailed: 503", LogLevel::Error));
    // Past the minute. A timer left running would add a second notice here.
    world->Step(60 * 61);
    EXPECT_EQ(Notices(ContentSourceSwitch::kTimeoutText), 1) << "no second notice at the time-out";
}

TEST_F(SettingManagerTest, TheTimeOutShowsTheNoticeAndALateOrReplacedAnswerIsDropped) {
    ASSERT_TRUE(launched) << world->Errors();
    TapSwitch(6);
    // 59 seconds of waiting, and with the two below 61, so the time-out at one minute falls
    // between the two checks.
    world->Step(60 * 59);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(Notices(ContentSourceSwitch::kTimeoutText), 0);
    world->Step(60 * 2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Notices(ContentSourceSwitch::kTimeoutText), 1);
    // The request is still there to be answered after the time-out; its answer is accepted but
    // changes neither the mode nor the songs.
    ASSERT_TRUE(PelContentTool::AnswerRequest(Songs(3)));
    EXPECT_FALSE(GSetting::IsUseContentTool) << "the player was told it failed";
    EXPECT_EQ(GSetting::ListSong.size(), 6u);
    world->Step(30);
    // The notice is closed first, so that the settings can be tapped again.
    ASSERT_TRUE(world->ui().Click("NoticeMessage/Window/0.BtnClose"));
    world->Step(30);

    // A switch while a wait runs asks again (the overlay keeps a finger from it, so the switch
    // is asked directly here); only the newer request's answer counts.
    TapSwitch(6);
    ContentSourceSwitch::Instance->SwitchContentMode();
    // The first request is not cancelled when the second is sent. Answers go to the oldest one
    // first, so the next call answers the replaced request.
    ASSERT_EQ(PelContentTool::PendingCount(), 2);
    ASSERT_TRUE(PelContentTool::AnswerRequest(Songs(3)));
    EXPECT_FALSE(GSetting::IsUseContentTool) << "the replaced request's answer";
    // The outdated answer must not end the newer wait, so the overlay stays.
    EXPECT_TRUE(OverlayShown());
    ASSERT_TRUE(PelContentTool::AnswerRequest(Songs(2)));
    EXPECT_TRUE(GSetting::IsUseContentTool);
    // The replaced request was answered with three songs and the newer with two, so the size tells
    // whose answer was used.
    EXPECT_EQ(GSetting::ListSong.size(), 2u);
}

TEST_F(SettingManagerTest, ListedSongsWithoutAPlainFileNameAreLeftOut) {
    ASSERT_TRUE(launched) << world->Errors();
    TapSwitch(6);
    PelInfoWithContentResult list = Songs(1);
    // Three links whose last part is no plain file name: an empty one after the final slash, two
    // dots, and a name with a backslash. They follow one good song, so the list must skip them
    // rather than be refused as a whole.
    for (const char *url :
         {"https://store.example/team/", "https://store.example/team/..", "https://store.example/a\\b"})
        list.linkData.push_back({"Bad", "X", url, "2026-01-02", "c"});
    ASSERT_TRUE(PelContentTool::AnswerRequest(list));
    ASSERT_EQ(GSetting::ListSong.size(), 1u);
    EXPECT_EQ(GSetting::ListSong[0].Path, "team_song_0.mp3");
}

TEST_F(SettingManagerTest, ABuildThatDoesNotAllowTheSwitchIgnoresTheTaps) {
    ASSERT_TRUE(launched) << world->Errors();
    // Set after the launch, so the switch has to look at this flag when it is tapped and not just
    // when it is created.
    ContentSourceSwitch::Instance->allowed = false;
    // Twice the number that triggers the switch, so a count that merely started later would still
    // be caught.
    TapSwitch(12);
    EXPECT_EQ(PelContentTool::RequestCount(), 0);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(GSetting::IsUseContentTool);
    EXPECT_FALSE(GSetting::IsInitContentTool) << "the key is not even given to the library";
}

} // namespace hr::test
