// The launch, end to end on the headless engine: the first launch goes straight into a run of the
// first song, a later one opens the home screen within the splash's own waits; the remote
// configuration's wait, the metrics, the launch gate's bookkeeping, content-team mode and the
// failures that must not keep the player on the splash.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/HeadlessInterfaceSounds.h"
#include "platform/services/Preferences.h"
#include "platform/services/RemoteConfigFetch.h"
#include "platform/services/Services.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "run/GameController.h"
#include "run/GameSupport.h"
#include "shell/FPSDisplay.h"
#include "shell/InitController.h"
#include "shell/NoticeMessage.h"
#include "shell/SetScreenRect.h"
#include "shell/UISupport.h"
#include "songs/PelContentTool.h"
#include "songs/catalogue/FileDownloader.h"
#include "tests/core/CoreFixture.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// A remote-configuration fetch that answers only when the test says so.
class HeldFetch : public RemoteConfigFetch {
public:
    // Nothing is reported back here: the callback is only kept, so the launch goes on waiting
    // until Answer runs it. A second Fetch would replace a callback that is still pending, and
    // that one would then never be called.
    void Fetch(Done done) override { pending_ = std::move(done); }
    // Delivers the result inside the caller's own call, with no frame in between. False means that
    // no request is pending, either because none was made or because it was already answered.
    bool Answer(FetchResult result) {
        if (!pending_)
            return false;
        // The callback leaves pending_ before it runs, so a Fetch made from inside it is kept for
        // the next Answer and not wiped out afterwards. The explicit null makes a repeated Answer
        // return false whatever state the move left behind.
        Done done = std::move(pending_);
        pending_ = nullptr;
        done(result);
        return true;
    }

private:
    Done pending_;
};

// Fixture that runs launches over one temporary data folder. NewWorld stands for closing the
// application and starting it again: everything in memory is rebuilt while the files of the
// earlier launch stay.
class LaunchTest : public ::testing::Test {
protected:
    LaunchTest() { NewWorld(); }
    void NewWorld() {
        // The old world has to be gone before the next one is built. Assigning the new one
        // directly would construct it first, and both would be alive at once while sharing the
        // same static Instance pointers and GSetting values.
        world.reset();
        world = std::make_unique<ShellWorld>(data.Path());
    }
    ShellWorld &W() { return *world; }
    // Builds the path from the downloader's own stem for the first song, so the checks look for
    // the very name the program derives and not for a spelling repeated here.
    std::string SongFile(std::string_view ext) const {
        return data.Path() + "/Songs/" + FileDownloader::StemOf(GSetting::FirstSong) + std::string(ext);
    }

    // Declared before world, so it is destroyed after it: the world can still reach its files
    // while it shuts down.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
};

TEST_F(LaunchTest, FirstLaunchGoesStraightIntoARunOfTheFirstSong) {
    ASSERT_TRUE(W().Launch()) << W().Errors();
    // The run's controller may appear some frames after Launch returns, hence the further wait,
    // bounded at 5 s of the engine's time.
    ASSERT_TRUE(W().StepUntil([] { return GameController::Instance != nullptr; }, 5.0)) << W().Errors();
    EXPECT_EQ(W().engine().CurrentSceneName(), "2.Game");
    EXPECT_EQ(HomeController::Instance, nullptr);
    EXPECT_EQ(GSetting::SelectedPath, GSetting::FirstSong);
    // Asserted and not merely expected, because the next line indexes the song list with this id.
    ASSERT_LT(GSetting::SelectedId, static_cast<int>(GSetting::ListSong.size()));
    // The selected path and the selected id are separate settings. This ties them together: the id
    // must lead to the list entry that has the same path.
    EXPECT_EQ(GSetting::ListSong[static_cast<size_t>(GSetting::SelectedId)].Path, GSetting::FirstSong);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), 1);
    ASSERT_NE(PlayerData::Instance, nullptr);
    EXPECT_TRUE(GSetting::IsFirstPlay);
    const auto &unlocked = PlayerData::Instance->UnlockedLevel;
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), GSetting::FirstSong), unlocked.end());
    // The song-file check put the packed first song in place before the run scene loaded.
    EXPECT_TRUE(std::filesystem::exists(SongFile(".mp3")));
    EXPECT_TRUE(std::filesystem::exists(SongFile(".bin")));
    // The run's tutorial cover is up until the run says it is ready.
    ASSERT_NE(UISupport::Instance, nullptr);
    // Compares pointers: the current background has to be the tutorial cover itself and not
    // another of the helper's covers.
    EXPECT_EQ(UISupport::Instance->currBackground, UISupport::Instance->TutorialBackground);
    EXPECT_FALSE(UISupport::IsChangingScene());
    EXPECT_EQ(W().Errors(), "");
}

TEST_F(LaunchTest, TheLaunchSceneKeepsTheSkyForTheWholeProgramAndTheFirstRunShowsIt) {
    ASSERT_TRUE(W().Launch()) << W().Errors();
    ASSERT_TRUE(W().StepUntil([] { return GameController::Instance != nullptr; }, 5.0)) << W().Errors();
    W().Step();
    ASSERT_NE(GameSupport::Instance, nullptr) << "the launch scene holds the sky";
    const auto &kept = W().engine().KeptScene().Roots();
    // The node must be a root of the engine's kept scene. The current scene is the run by now, so
    // a node belonging to the launch scene alone would have gone with it.
    EXPECT_NE(std::find(kept.begin(), kept.end(), &GameSupport::Instance->node()), kept.end());
    // The first song has theme 0, which shows the first sky.
    const RenderSettings &look = RenderSettings::Current();
    // An assertion, because the lines below read the texture through this material. It also shows
    // that the render settings use the material GameSupport holds, so a change to one is seen in
    // the other.
    ASSERT_EQ(look.skybox, GameSupport::Instance->matSkyBox);
    // Sky ids start at 1 while themes start at 0: theme 0 gives sky 1, and the front texture's
    // path therefore begins its file name with 1.
    EXPECT_EQ(GameSupport::Instance->currSkyId, 1);
    ASSERT_NE(look.skybox->GetTexture("_FrontTex"), nullptr);
    EXPECT_EQ(look.skybox->GetTexture("_FrontTex")->Path(), "Textures/SkyBox/1_front");
    EXPECT_EQ(look.fog.color, GameSupport::Instance->fogColor);
    // The launch scene's release switch is on: no frame-time overlay.
    Node *overlay = W().engine().FindNode("FrameTime/FPSDisplay");
    ASSERT_NE(overlay, nullptr);
    // The overlay's node still exists and can be found by its path; only its own active switch is
    // off.
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(LaunchTest, ASecondLaunchOpensHomeWithinTheSplashsOwnWaits) {
    // This launch is here only for the profile it leaves on disk, so its run is not waited for.
    ASSERT_TRUE(W().Launch());
    NewWorld(); // the same data folder: the profile of the first launch is there
    // Read from the new world's clock after it was built, so the time the first launch took is not
    // part of the measurement.
    const double start = W().Seconds();
    ASSERT_TRUE(W().Launch()) << W().Errors();
    const double took = W().Seconds() - start;
    EXPECT_EQ(W().engine().CurrentSceneName(), "1.Home");
    ASSERT_NE(HomeController::Instance, nullptr);
    EXPECT_FALSE(GSetting::IsFirstPlay);
    // 2 s, then the logo blink of 0.2 + 0.2 + 0.2 + 0.2 + 1 s; the rest is a few frames.
    EXPECT_LE(took, 2.0 + 1.8 + 0.1);
    // The lower bound shows that no wait is cut short. Together with the upper one the launch has
    // to take between 3.8 and 3.9 s, which leaves at most six frames of 1/60 s for everything
    // besides the waits.
    EXPECT_GE(took, 2.0 + 1.8);
    EXPECT_EQ(UISupport::Instance->currBackground, nullptr) << "the first home screen comes without a cover";
    EXPECT_TRUE(UISupport::Instance->header->ActiveSelf()) << "the home screen shows the header";
    EXPECT_EQ(W().Errors(), "");
    // The services, the helper and the icon layer outlived the launch scene.
    EXPECT_NE(PlayerData::Instance, nullptr);
    EXPECT_NE(RemoteCfg::instance, nullptr);
    EXPECT_EQ(InitController::Instance, nullptr) << "the launch controller went with its scene";
}

TEST_F(LaunchTest, TheSplashPlaysTheLoadingSoundAndBlinksTheLogo) {
    // Writes the state of a returning player directly, so the splash leads to the home screen
    // without a first launch having to run before it.
    W().MakeReturningPlayer();
    // The scene is loaded by hand because Launch only returns once the splash is over, and this
    // test has to look at the frames in between.
    W().engine().LoadScene(std::string(ShellWorld::kLaunchScene));
    W().Step();
    ASSERT_NE(InitController::Instance, nullptr);
    Node *logo = &InitController::Instance->sprLoading->node();
    const HeadlessInterfaceSounds &sounds = W().services().interfaceSounds();
    // Each sample lies in the middle of a phase or well inside it, so a frame more or less does
    // not matter. The logo is hidden up to 2.0 s, shown to 2.2, hidden to 2.4, shown to 2.6,
    // hidden to 2.8, then shown for the last second up to 3.8.
    struct Sample {
        double at; // seconds after the gate opened
        bool shown;
    } samples[] = {{1.9, false}, {2.1, true}, {2.3, false}, {2.5, true}, {2.7, false}, {2.9, true}, {3.7, true}};
    ASSERT_TRUE(W().StepUntil([] { return InitController::Instance->loadedShopData; }, 1.0));
    W().Step(); // the gate opens in the frame all three catalogues are in
    const double gate = W().Seconds();
    // Counts by name over the whole request list, so other interface sounds do not disturb the
    // result.
    auto loadingSounds = [&] {
        return std::count_if(sounds.Requests().begin(), sounds.Requests().end(),
                             [](const HeadlessInterfaceSounds::Request &r) { return r.name == "loading"; });
    };
    // The samples must stay in ascending order: the clock only runs forward, and a time already
    // passed would be checked at the wrong moment.
    for (const Sample &s : samples) {
        SCOPED_TRACE(s.at);
        W().StepUntil([&] { return W().Seconds() - gate >= s.at; }, 5.0);
        EXPECT_EQ(logo->ActiveSelf(), s.shown);
        // No request before the 2 s are over and exactly one from then on, so the later blinks
        // must not start the sound again.
        EXPECT_EQ(loadingSounds(), s.at < 2.0 ? 0 : 1);
    }
    // The last sample was at 3.7 s and the scene change is due at 3.8 s, so 0.3 s leaves about 0.2
    // s to spare.
    EXPECT_TRUE(W().StepUntil([&] { return W().engine().CurrentSceneName() == "1.Home"; }, 0.3));
}

TEST_F(LaunchTest, ScreenMetricsAgainstTheDesignCanvas) {
    // The width is the design height of 1920 scaled by the screen's shape: 1920 x 1080 / 2340 =
    // 886.15, kept as 886, and 1920 x 1536 / 2048 = 1440. WidthRatio divides that width by the
    // design width of 1080, while ScreenRatio is height over width in real pixels.
    struct Case {
        int w, h;
        float width, widthRatio, screenRatio;
    } cases[] = {{1080, 2340, 886, 886.0f / 1080.0f, 2340.0f / 1080.0f},
                 {1080, 1920, 1080, 1, 1920.0f / 1080.0f},
                 {1536, 2048, 1440, 1440.0f / 1080.0f, 2048.0f / 1536.0f},
                 {0, 0, 1080, 1, 1920.0f / 1080.0f}}; // no screen yet: the design canvas
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // A static call, so the metrics can be tested without loading the launch scene.
        InitController::SetScreenMetrics(c.w, c.h);
        EXPECT_EQ(GSetting::ScreenWidth, c.width);
        EXPECT_NEAR(GSetting::WidthRatio, c.widthRatio, 1e-5);
        EXPECT_NEAR(GSetting::ScreenRatio, c.screenRatio, 1e-5);
        EXPECT_EQ(GSetting::ScreenHeight, 1920);
        EXPECT_EQ(GSetting::TopPos, glm::vec3(0, 1920, 0));
        // The left position does not follow the measured width: it stays at twice the design
        // width, 2 x 1080, even where ScreenWidth is 886 or 1440.
        EXPECT_EQ(GSetting::LeftPos, glm::vec3(-2160, 0, 0));
    }
}

TEST_F(LaunchTest, TheLaunchMeasuresTheScreenItRunsOn) {
    // The screen has to be installed before Launch, since the metrics are taken during it. Being
    // declared after the screen, the scoped installer is also undone before the screen is
    // destroyed.
    Screen screen(1080, 2340);
    ScopedScreen installed(screen);
    W().MakeReturningPlayer();
    ASSERT_TRUE(W().Launch());
    EXPECT_EQ(GSetting::ScreenWidth, 886);
    EXPECT_NEAR(GSetting::ScreenRatio, 2.1667, 1e-4);
    // The helper has a width of its own, which must agree with the global one.
    EXPECT_EQ(UISupport::Instance->screenWidth, 886);
    // A tall screen: the covers stretch over the full height, ScreenRatio x ScreenWidth wide.
    const RectTransform &cover = RectTransform::Of(UISupport::Instance->BlackBackground->node());
    EXPECT_EQ(cover.AnchorMin(), glm::vec2(0.5f, 0.0f));
    // With these numbers 2340 / 1080 x 886 is about 1919.67, so the cover is nearly as wide as the
    // design canvas is high.
    EXPECT_NEAR(cover.SizeDelta().x, GSetting::ScreenRatio * 886, 0.01);
}

// Stops a returning player's launch at the point where it waits for the remote configuration. Each
// test then decides whether and when the answer comes.
class RemoteWaitTest : public LaunchTest {
protected:
    RemoteWaitTest() {
        // Works on a copy of the installed set and exchanges one pointer, so the other services
        // remain those of the world. This has to happen before the scene loads, or the launch
        // would send its request to the world's own fetch.
        Services set = Services::Get();
        set.remoteConfigFetch = &fetch;
        Services::Install(set);
        W().MakeReturningPlayer();
        W().engine().LoadScene(std::string(ShellWorld::kLaunchScene));
        W().Step();
    }
    HeldFetch fetch;
};

TEST_F(RemoteWaitTest, AConfigurationThatArrivesWithinTheWaitDecidesEndlessModeAndTheMusicEvent) {
    // At 9.85 s there are about nine frames left of the ten seconds, so the answer is as late as
    // it can comfortably be while still counting. The limit of 11 s only keeps a stopped timer
    // from hanging the test.
    ASSERT_TRUE(W().StepUntil([&] { return InitController::Instance->timerToSkip >= 9.85f; }, 11.0));
    EXPECT_FALSE(InitController::Instance->loadedShopData) << "the profile waits for the configuration";
    // The two values act in opposite senses: "0" for the endless mode switches its disable flag
    // on, while "1" for the music event switches the event on.
    ASSERT_TRUE(fetch.Answer({FetchStatus::Completed, {{"ActiveEndlessMode", "0"}, {"ActiveMusicEvent", "1"}}}));
    W().Step(2);
    EXPECT_FALSE(InitController::Instance->isCheckRemoteConfig);
    EXPECT_TRUE(GSetting::IsDisableEndlessMode);
    EXPECT_TRUE(GSetting::IsActiveNoteEvent);
    EXPECT_TRUE(W().log().Contains("RemoteCfg.loaded"));
    EXPECT_FALSE(W().log().Contains("Skip Load Remote Config!"));
    // Once the profile is loaded the splash still has its 3.8 s of waits to run, so 4 s leaves a
    // margin of about twelve frames.
    EXPECT_TRUE(W().StepUntil([&] { return W().engine().CurrentSceneName() == "1.Home"; }, 4.0));
}

TEST_F(RemoteWaitTest, AfterTenSecondsTheBuildSwitchesRule) {
    // Nothing is answered here, so the flag can fall only because the launch gives up by itself,
    // which must happen before 11 s.
    ASSERT_TRUE(W().StepUntil([&] { return !InitController::Instance->isCheckRemoteConfig; }, 11.0));
    EXPECT_GE(InitController::Instance->timerToSkip, InitController::kRemoteConfigWaitSeconds);
    EXPECT_TRUE(W().log().Contains("Skip Load Remote Config!"));
    // The same values as in the test above, so that lateness is the only difference. Both would
    // change a flag if they were still taken.
    fetch.Answer({FetchStatus::Completed, {{"ActiveEndlessMode", "0"}, {"ActiveMusicEvent", "1"}}});
    W().Step(2);
    EXPECT_FALSE(GSetting::IsDisableEndlessMode) << "a late configuration changes no switch";
    EXPECT_FALSE(GSetting::IsActiveNoteEvent);
    EXPECT_TRUE(W().StepUntil([&] { return W().engine().CurrentSceneName() == "1.Home"; }, 4.0));
}

TEST_F(LaunchTest, TheGateCountsANewLoginDayOnceAndMigratesOldData) {
    W().MakeReturningPlayer();
    // An old data version, written before the launch so that the gate finds something to migrate.
    // The launch has to leave it at 3.
    W().services().preferences().SetInt("PlayerDataVersion", 1);
    ASSERT_TRUE(W().Launch());
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOGIN_DAY), 1);
    EXPECT_TRUE(GSetting::IsShowChallengeFirstLoginDay);
    EXPECT_EQ(W().services().preferences().GetInt("PlayerDataVersion", 0), 3);
    EXPECT_EQ(FileDownloader::Instance->onlineConfigRequests, 1) << "the online catalogues refresh once";

    NewWorld(); // a second launch on the same day
    ASSERT_TRUE(W().Launch());
    // The count stays at 1 in a world built anew, so the fact that today was already counted must
    // have come from the data folder and not from memory.
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOGIN_DAY), 1);
    EXPECT_FALSE(GSetting::IsShowChallengeFirstLoginDay);
}

TEST_F(LaunchTest, ACatalogueThatCannotBeReadFallsBackAndTheLaunchGoesOn) {
    W().MakeReturningPlayer();
    // An ofstream does not create missing folders and would fail without a word, leaving no broken
    // catalogue to read. Creating a folder that already exists does no harm.
    std::filesystem::create_directories(data.Path());
    for (const char *name : {"songconfig.csv", "shopconfig.csv", "achievementconfig.csv"})
        std::ofstream(data.Path() + "/" + name) << "not,a,catalogue\n\x01\x02";
    ASSERT_TRUE(W().Launch()) << W().Errors();
    EXPECT_EQ(W().engine().CurrentSceneName(), "1.Home");
    // Reaching the home screen alone would not prove the fallback, so each of the three lists must
    // have entries as well.
    EXPECT_FALSE(GSetting::ListSong.empty());
    EXPECT_FALSE(GSetting::ListShopItem.empty());
    EXPECT_FALSE(GSetting::ListAchievement.empty());
}

TEST_F(LaunchTest, AFullDiskWhileTheFirstSongIsCopiedShowsANoticeThatLeadsHome) {
    // The song folder is there; every later write fails for want of space.
    std::filesystem::create_directories(data.Path() + "/Songs");
    // Injected only after the folder was made, so the failure strikes the copy of the song and not
    // the creation of its folder. No returning player is set up, because only a first launch goes
    // for the song at this point.
    W().services().files().InjectWriteFailure(ENOSPC);
    W().engine().LoadScene(std::string(ShellWorld::kLaunchScene));
    ASSERT_TRUE(W().StepUntil([] { return NoticeMessage::instance != nullptr; }, 8.0)) << W().Errors();
    EXPECT_EQ(W().engine().CurrentSceneName(), ShellWorld::kLaunchScene) << "the run scene never loaded";
    EXPECT_EQ(NoticeMessage::instance->Message(), LocalizationManager::GetString("DISK_FULL"));
    EXPECT_FALSE(UISupport::IsChangingScene()) << "the failed change is over";
    // Thirty frames are 0.5 s, longer than the notice's move time of 0.3 s, so it stands still
    // when it is clicked.
    W().Step(30); // the notice slides in over the opaque tutorial cover
    ASSERT_TRUE(UISupport::Instance->TutorialBackground->node().ActiveSelf());
    EXPECT_TRUE(W().ui().IsVisible("NoticeMessage/Window/2.Message"));
    ASSERT_TRUE(W().ui().Click("NoticeMessage/Window/0.BtnClose")) << "the notice is on top of the cover";
    EXPECT_FALSE(UISupport::Instance->TutorialBackground->node().ActiveSelf());
    // Zero switches the injected failure off. The home screen then loads with a disk that accepts
    // writes again, as if the player had made room.
    W().services().files().InjectWriteFailure(0);
    ASSERT_TRUE(W().StepUntil([&] { return HomeController::Instance != nullptr; }, 3.0)) << W().Errors();
    EXPECT_TRUE(W().StepUntil([&] { return NoticeMessage::instance == nullptr; }, 1.0)) << "the notice is gone";
}

TEST_F(LaunchTest, AFolderThatCannotBeMadeForWantOfSpaceIsNoticedByItsErrorCode) {
    W().MakeReturningPlayer();
    // Set before the scene loads, so already the launch's first attempts to write meet the full
    // disk, and a single frame is enough for the notice to appear.
    W().services().files().InjectWriteFailure(ENOSPC);
    W().engine().LoadScene(std::string(ShellWorld::kLaunchScene));
    W().Step();
    ASSERT_NE(NoticeMessage::instance, nullptr) << "the system's message says 'No space left on device'";
    EXPECT_EQ(NoticeMessage::instance->Message(), "DISK_FULL") << "no table is read yet: the key itself";
    // The counter-example needs a fresh world: the first notice belongs to the old one, and the
    // injected error has to be set again on the new world's file service.
    NewWorld();
    W().services().files().InjectWriteFailure(EACCES);
    W().engine().LoadScene(std::string(ShellWorld::kLaunchScene));
    W().Step();
    EXPECT_EQ(NoticeMessage::instance, nullptr) << "another write failure is only logged";
    EXPECT_TRUE(W().log().Contains("Permission denied", LogLevel::Error));
}

} // namespace
} // namespace hr::test

namespace hr::test {

TEST(SetScreenRect, SizesItsRectangleToTheScreenOnItsFirstFrame) {
    // FIT divides the design canvas by WidthRatio: with 886 / 1080 = 0.820, 1080 becomes about
    // 1316.5 and 1920 about 2340.4. FILL_X sets only the width and FILL_Y only the height, each
    // keeping the other side of the 100 x 50 start size, and FILL takes the parent's 600 x 400.
    struct Case {
        int w, h;
        RectType type;
        glm::vec2 size;
    } cases[] = {
        {1080, 1920, RectType::FIT, {1080, 1920}},
        {1080, 2340, RectType::FIT, {1080.0f / (886.0f / 1080.0f), 1920.0f / (886.0f / 1080.0f)}},
        {1080, 2340, RectType::FILL_X, {886, 50}},
        {1080, 2340, RectType::FILL_Y, {100, 1920}},
        {1080, 1920, RectType::FILL, {600, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " type " << static_cast<int>(c.type));
        // The component reads global metrics, so they have to be set before the frame in which it
        // sizes itself.
        InitController::SetScreenMetrics(c.w, c.h);
        UiWorld w;
        RectTransform *parent = MakeRect(w.engine(), "Parent", w.canvasNode, {600, 400});
        RectTransform *rect = MakeRect(w.engine(), "Fitted", &parent->node(), {100, 50});
        // The type is set after the component is added but before any frame runs, which is early
        // enough because the sizing waits for the first frame.
        rect->node().AddComponent<SetScreenRect>()->rectType = c.type;
        w.run.Step();
        EXPECT_NEAR(rect->Size().x, c.size.x, 0.01);
        EXPECT_NEAR(rect->Size().y, c.size.y, 0.01);
    }
    // The metrics outlive the UI world, so they are put back for the tests that follow.
    ResetGlobalSettings();
}

TEST(FPSDisplay, ShowsTheFrameTimeWhenTheReleaseSwitchIsOffOnly) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "development");
        // Set before the component exists, so it finds the switch in place when it starts.
        GSetting::IsRelease = release;
        UiWorld w;
        RectTransform *row = MakeRect(w.engine(), "FPSDisplay", w.canvasNode, {1080, 38});
        Text *label = row->node().AddComponent<Text>();
        row->node().AddComponent<FPSDisplay>();
        // Half a second of frames lets the smoothed value settle before the label is read.
        w.run.Step(30);
        EXPECT_EQ(row->node().ActiveSelf(), !release);
        if (!release) {
            // Headless frames are 1/60 s; the smoothing has come most of the way there.
            EXPECT_NE(label->text.find(" ms ("), std::string::npos) << label->text;
            EXPECT_NE(label->text.find(" fps)"), std::string::npos) << label->text;
        }
    }
    // The release switch is global too and would otherwise stay on after the last round.
    ResetGlobalSettings();
}

} // namespace hr::test
