// Scene changes behind the covers, one at a time; the song-file check's progress bar; the back key
// on the home screen and in a run.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ContinuePlay.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "shell/PauseGame.h"
#include "shell/UISupport.h"
#include "shop/DailyReward.h"
#include "shop/PremiumShop.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/FileDownloader.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace hr::test {
namespace {

// Each test starts from a fully launched game on a temporary folder of its own. The profile is
// stored before Launch, because a launch without one takes the tutorial path instead of ending on
// the home screen.
class SceneChangeTest : public ::testing::Test {
protected:
    SceneChangeTest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        // EXPECT, since ASSERT returns from the function and cannot be used in a constructor. A
        // failed launch is therefore reported, but the test body still runs.
        EXPECT_TRUE(world->Launch());
        ui = UISupport::Instance;
    }
    // Counts only the popups that are staying: one that has been closed can still hang under
    // popupParent while it is dying, and would otherwise be taken for an open one.
    int PauseDialogs() const {
        int count = 0;
        for (int i = 0; i < ui->popupParent->ChildCount(); ++i)
            count += ui->popupParent->Child(i)->Name() == "PauseGame" && !ui->popupParent->Child(i)->IsDying() ? 1 : 0;
        return count;
    }
    // The key is pressed and one frame is stepped, so the press has been read when this returns.
    // Tests that look for the popup itself step once more before they count.
    void PressBack() {
        world->run().input().PressBack();
        world->Step();
    }
    // A window of the home screen as its scene would hold one, shown.
    // The home scene's own window, opened.
    template <class T> T *OpenWindow(const std::string &name) {
        // If the scene already holds this window, that instance is used, so the test never makes a
        // second one beside it. Both paths call SettingWindow before ShowUI.
        if (T *held = T::Instance) {
            held->SettingWindow();
            held->ShowUI();
            return held;
        }
        Node *root = world->engine().CreateNode(name, world->engine().FindNode("Home"));
        RectTransform::Of(*root);
        Node *window = world->engine().CreateNode("Window", root);
        RectTransform::Of(*window);
        // The Window child exists and is hidden before the component is added, so if it is seen
        // later, ShowUI has shown it.
        window->SetActive(false);
        T *screen = root->AddComponent<T>();
        screen->SettingWindow();
        screen->ShowUI();
        return screen;
    }

    // Declared before the world, so it is destroyed after it: the services keep their data in this
    // folder until the world is gone.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    UISupport *ui = nullptr;
};

} // namespace

TEST_F(SceneChangeTest, TheBlackCoverAddsUpItsStepsAndTheSceneLoadsWhenItsTimeIsOver) {
    Image *cover = ui->BlackBackground;
    UISupport::LoadLevel("1.Home");
    EXPECT_TRUE(cover->node().ActiveSelf());
    EXPECT_EQ(ui->currBackground, cover);
    EXPECT_TRUE(UISupport::IsChangingScene());
    // Steps of 1/30: 1/30, 3/30, 6/30, ... the alpha is opaque in the 8th frame (36/30).
    int opaqueAt = 0, loadedAt = 0;
    // The scene being loaded has the same name as the current one, so its name cannot tell when
    // the load happened. A changed HomeController instance does.
    HomeController *oldHome = HomeController::Instance;
    for (int frame = 1; frame <= 40 && !loadedAt; ++frame) {
        // Frame 1 is looked at without a step, because LoadLevel itself already makes the cover's
        // first step of 1/30. After frame 7 the sum is 28/30, still see-through; frame 8 brings it
        // to 36/30.
        if (frame > 1)
            world->Step();
        if (!opaqueAt && cover->color.a >= 1.0f)
            opaqueAt = frame;
        EXPECT_EQ(ui->LoadingText->color.a, cover->color.a) << "the text fades with its cover";
        if (HomeController::Instance != oldHome)
            loadedAt = frame;
    }
    EXPECT_EQ(opaqueAt, 8);
    EXPECT_NEAR(loadedAt, 32, 1) << "the scene loads at the end of the frame after t reached 1";
    // The new home screen's first frame lifts the cover over 0.5 s, then hides it.
    world->Step();
    // The change counts as over once the new screen's first frame has run, although the cover is
    // still fading. The 31 frames that follow last just over 0.5 s at 60 frames a second.
    EXPECT_FALSE(UISupport::IsChangingScene());
    world->Step(31);
    EXPECT_EQ(cover->color.a, 0.0f);
    EXPECT_FALSE(cover->node().ActiveSelf());
    EXPECT_EQ(ui->currBackground, cover) << "the last cover is remembered";
}

TEST_F(SceneChangeTest, ASecondChangeWhileOneIsUnderWayIsRefused) {
    UISupport::LoadLevel("1.Home");
    // A few frames in, the first change is surely under way but its scene has not loaded yet.
    world->Step(5);
    UISupport::LoadLevel("2.Game");
    EXPECT_TRUE(world->log().Contains("refused", LogLevel::Warning));
    // This is the cover that a change to the game scene puts up at once, so a hidden one shows
    // that the refused call left nothing behind. The first change then runs on to its own target.
    EXPECT_FALSE(ui->TutorialBackground->node().ActiveSelf());
    ASSERT_TRUE(world->StepUntil([] { return !UISupport::IsChangingScene(); }, 2.0));
    EXPECT_EQ(world->engine().CurrentSceneName(), "1.Home");
}

TEST_F(SceneChangeTest, ADoubleTapOnPlayStartsOneRunAndSpendsOneLife) {
    PlayerData *profile = PlayerData::Instance;
    profile->SetIntValue("PlayerLive", 5);
    // The counter is compared with its value before the tap, so whatever the launch has already
    // counted does not matter.
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    ASSERT_TRUE(world->ui().Click("song-0/BtnPlay")) << world->Errors();
    EXPECT_FALSE(world->ui().Click("song-0/BtnPlay")) << "the cover takes a second tap";
    // Calling PlaySong directly goes round the cover that blocks taps, so here the start itself
    // has to refuse the second run, not the UI.
    HomeController::Instance->PlaySong(GSetting::FirstSong, true); // a second start by another way
    // The life is spent when the run is started, before the game scene is up. The same check after
    // the load shows that entering the scene does not take another.
    EXPECT_EQ(profile->Live, 4);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + 1);
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0)) << world->Errors();
    EXPECT_EQ(profile->Live, 4);
    EXPECT_EQ(ui->loadResourceDoneCalls, 1) << "one song-file check";
}

TEST_F(SceneChangeTest, TheGameSceneIsEnteredBehindTheTutorialCoverAfterTheSongFileCheck) {
    GSetting::SelectedId = 0;
    GSetting::SelectedPath = GSetting::FirstSong;
    UISupport::LoadLevel("2.Game");
    EXPECT_TRUE(ui->TutorialBackground->node().ActiveSelf());
    EXPECT_FALSE(ui->header->ActiveSelf()) << "no header in a run";
    // The loading label stays hidden while the song files are checked. Once that is done the
    // downloading label is off, this one is on and the bar is full, with the pin at its right end,
    // x = 355.
    EXPECT_FALSE(ui->LbLoading->ActiveSelf());
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0));
    EXPECT_FALSE(ui->isLoadingResource);
    EXPECT_FALSE(ui->LbDownloading->ActiveSelf());
    EXPECT_TRUE(ui->LbLoading->ActiveSelf());
    EXPECT_EQ(ui->LoadingFill->fillAmount, 1.0f);
    EXPECT_EQ(ui->LoadingPin->node().LocalPosition().x, 355.0f);
    EXPECT_EQ(ui->currBackground, ui->TutorialBackground);
}

TEST_F(SceneChangeTest, TheProgressBarShowsTheSongDownload) {
    using namespace std::chrono_literals;
    // The packed first song's files, served slowly as another song's.
    Result<std::vector<uint8_t>> audio =
        world->services().files().ReadBytes(world->services().files().AssetPath("Songs/hueroll_first.mp3"));
    Result<std::vector<uint8_t>> content =
        world->services().files().ReadBytes(world->services().files().AssetPath("Songs/hueroll_first.bin"));
    ASSERT_TRUE(audio && content);
    const std::string mp3(audio->begin(), audio->end()), bin(content->begin(), content->end());
    // Both song files come from one route: the captured extension picks the audio or the content.
    TestHttpServer store([&](TestHttpServer &self, httplib::Server &routes) {
        routes.Get(R"(/songs/morning_run(\.\w+))", [&](const httplib::Request &req, httplib::Response &res) {
            const std::string body = req.matches[1] == ".mp3" ? mp3 : bin;
            // A twentieth of the file, but at least one byte, so a tiny body still makes progress.
            // With 10 ms before each piece a file takes about 200 ms, long enough for frames to
            // see the bar part full.
            const size_t piece = std::max<size_t>(1, body.size() / 20);
            // The provider is called after the route handler has returned, so body and piece are
            // captured by value; references to these locals would dangle.
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [&self, body, piece](size_t offset, size_t, httplib::DataSink &sink) {
                                         // Returning false breaks off the transfer, so a server
                                         // that is shutting down does not have to wait for the
                                         // remaining pieces.
                                         if (self.Stopping())
                                             return false;
                                         std::this_thread::sleep_for(10ms);
                                         sink.write(body.data() + offset, std::min(piece, body.size() - offset));
                                         return true;
                                     });
        });
    });
    const std::string mirror = store.Url("/songs/");
    // All three entries lead to the test server, so it does not matter which of them the download
    // picks.
    RemoteCfg::instance->RemoteDict[RemoteKey::SongPath] = DumpJson(Json{{"1", mirror}, {"2", mirror}, {"3", mirror}});
    GSetting::SelectedPath = "morning_run.mp3";
    GSetting::SelectedId = 1;
    ASSERT_EQ(GSetting::ListSong[1].Path, GSetting::SelectedPath);
    UISupport::LoadLevel("2.Game");
    float shown = 0;
    // The wait is bounded by the wall clock and not by StepUntil: the server sleeps in real time,
    // while headless frames advance a simulated clock that could run out long before the files
    // arrive.
    for (auto until = std::chrono::steady_clock::now() + TestHttpServer::kMaxWait;
         !GameController::Instance && std::chrono::steady_clock::now() < until;) {
        world->Step();
        // Only a value strictly between 0 and 1 proves progress, since an untouched bar and a
        // finished one show the two ends without any download.
        if (ui->isLoadingResource && ui->LoadingFill->fillAmount > 0 && ui->LoadingFill->fillAmount < 1)
            shown = ui->LoadingFill->fillAmount;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_NE(GameController::Instance, nullptr) << world->Errors();
    EXPECT_GT(shown, 0.0f) << "the bar showed a share of the download";
    EXPECT_TRUE(world->services().files().Exists(world->services().files().DataPath("Songs/morning_run.bin")));
}

TEST_F(SceneChangeTest, TheProgressBarsPinTravelsWithTheFill) {
    // The pin's x is 710 * amount - 355: an amount of 0.25 gives 177.5 - 355 = -177.5. The last
    // case goes back from 1, which shows that the position is set from the amount and not added
    // up.
    struct Case {
        float amount, pinX;
    } cases[] = {{0, -355}, {0.5f, 0}, {1, 355}, {0.25f, -177.5f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        UISupport::SetFillAmount(c.amount);
        EXPECT_EQ(ui->LoadingFill->fillAmount, c.amount);
        EXPECT_EQ(ui->LoadingPin->node().LocalPosition(), glm::vec3(c.pinX, 0, 0));
    }
}

TEST_F(SceneChangeTest, TheTutorialCoverFadesItsTextsAndPartsWithIt) {
    UISupport::SetTutorialAlpha(0.25f);
    EXPECT_EQ(ui->TutorialBackground->color.a, 0.25f);
    // Without this an empty list would let the loop below pass without checking a label.
    ASSERT_FALSE(ui->tutorialLbs.empty());
    for (Text *label : ui->tutorialLbs)
        EXPECT_EQ(label->color.a, 0.25f);
    for (Image *part : {ui->LoadingBg, ui->LoadingFill, ui->LoadingPin})
        EXPECT_EQ(part->color, ui->TutorialBackground->color) << "the parts take the cover's colour";
    for (Image *hand : ui->handSprs)
        EXPECT_EQ(hand->color.a, 0.25f);
}

TEST_F(SceneChangeTest, TheBackKeyOnTheHomeScreenClosesWhatIsOpenOrOpensThePausePopup) {
    HomeController *home = HomeController::Instance;
    ASSERT_NE(home, nullptr);

    PressBack(); // nothing open
    world->Step();
    EXPECT_EQ(PauseDialogs(), 1);
    // The popup itself takes up the key here: the count must stay at one, neither growing nor
    // dropping to zero.
    PressBack(); // the pause popup is up: no second one
    world->Step();
    EXPECT_EQ(PauseDialogs(), 1);
    ASSERT_TRUE(world->ui().Click("PauseGame/Window/BtnResume"));
    world->Step(20);
    EXPECT_EQ(PauseDialogs(), 0);

    // Setting the field stands in for a swipe or tap to the shop. The key changes currentCenter at
    // once, while the panels need the further 20 frames to slide into place.
    home->currentCenter = home->shopTrans; // the shop panel in front
    PressBack();
    world->Step();
    EXPECT_EQ(home->currentCenter, home->homeTrans);
    EXPECT_EQ(PauseDialogs(), 0) << "going back to the home panel is all the key does";
    world->Step(20);
    EXPECT_EQ(home->homeTrans->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(home->shopTrans->LocalPosition(), GSetting::LeftPos);

    // With both windows open, a single press closes the two of them and opens no pause popup.
    DailyReward *gift = OpenWindow<DailyReward>("DailyReward");
    PremiumShop *shop = OpenWindow<PremiumShop>("PremiumShop");
    world->Step(15);
    PressBack();
    world->Step(15);
    EXPECT_FALSE(gift->IsShown());
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(PauseDialogs(), 0);

    // The premium shop is opened again, this time alone, to show that it is enough by itself to
    // use up the key.
    shop->SettingWindow();
    shop->ShowUI();
    world->Step(15);
    PressBack();
    world->Step(15);
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(PauseDialogs(), 0) << "closing the premium shop is all the key does";
}

TEST_F(SceneChangeTest, PressingExitInThePausePopupOnTheHomeScreenQuits) {
    PressBack();
    world->Step();
    ASSERT_TRUE(world->ui().Click("PauseGame/Window/BtnExit"));
    // The engine only records the request, so the test can go on and look at the state left
    // behind.
    EXPECT_TRUE(world->engine().QuitRequested());
    EXPECT_TRUE(world->log().Contains("Quit App"));
    EXPECT_FALSE(ui->isPausePopupShow);
}

TEST_F(SceneChangeTest, TheBackKeyPausesARunThatIsPlayingAndResumeGoesOn) {
    GSetting::SelectedPath = GSetting::FirstSong;
    UISupport::LoadLevel("2.Game");
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0));
    GameController *game = GameController::Instance;
    GSetting::IsActiveTouchTip = false; // a lifted finger would pause the run with its touch tip
    // The key is tried in the gap between the run being ready and Play being called, where there
    // is nothing to pause yet.
    ASSERT_TRUE(world->StepUntil([&] { return game->IsPlayShown(); }, 5.0)) << "the run is prepared";
    PressBack(); // before the Play tap: nothing
    world->Step();
    EXPECT_EQ(PauseDialogs(), 0);

    game->Play();
    world->Step(30);
    ASSERT_TRUE(game->isPlaying);
    ASSERT_TRUE(InfiniteRun::Instance && InfiniteRun::Instance->Controller);
    ASSERT_TRUE(InfiniteRun::Instance->Controller->IsPlaying());
    // PressBack steps a single frame, so the checks up to the next Step require the game and the
    // road to have stopped within the frame that read the key.
    PressBack();
    EXPECT_FALSE(game->isPlaying);
    EXPECT_TRUE(ui->isNeedGameResume);
    EXPECT_FALSE(InfiniteRun::Instance->Controller->IsPlaying()) << "the road stops with the pause, not later";
    world->Step();
    EXPECT_EQ(PauseDialogs(), 1);
    EXPECT_TRUE(ui->isPausePopupShow);
    PressBack(); // paused: nothing more
    world->Step();
    EXPECT_EQ(PauseDialogs(), 1);
    EXPECT_FALSE(game->isPlaying);

    // Gives the popup time to open before its button is clicked.
    world->Step(20);
    ASSERT_TRUE(world->ui().Click("PauseGame/Window/BtnResume"));
    EXPECT_TRUE(game->isPlaying);
    EXPECT_FALSE(ui->isPausePopupShow);
    EXPECT_FALSE(ui->isNeedGameResume);
}

TEST_F(SceneChangeTest, TheBackKeyDoesNothingWhileTheReviveOfferIsUp) {
    GSetting::SelectedPath = GSetting::FirstSong;
    UISupport::LoadLevel("2.Game");
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0));
    GameController *game = GameController::Instance;
    GSetting::IsActiveTouchTip = false;
    game->Play();
    world->Step(5);
    // A bare node with the component is enough: adding it sets ContinuePlay::instance, which the
    // next assertion makes sure of before the key is pressed.
    Node *offer = world->engine().CreateNode("Offer");
    ContinuePlay *revive = offer->AddComponent<ContinuePlay>();
    ASSERT_EQ(ContinuePlay::instance, revive);
    world->run().input().PressBack();
    world->Step();
    // (the stand-in offer declines on its first frame; the key was read before that)
    EXPECT_TRUE(game->isPlaying || game->isShowEndGame);
    EXPECT_EQ(PauseDialogs(), 0);
}

TEST_F(SceneChangeTest, ExitInThePausePopupOfARunGoesHome) {
    GSetting::SelectedPath = GSetting::FirstSong;
    UISupport::LoadLevel("2.Game");
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0));
    GSetting::IsActiveTouchTip = false;
    GameController::Instance->Play();
    world->Step(5);
    PressBack();
    world->Step(20);
    // The run calls LoadLevelDone when it is ready; until then its cover stays.
    if (UISupport::IsChangingScene())
        world->Step(40);
    ASSERT_TRUE(world->ui().Click("PauseGame/Window/BtnExit")) << world->Errors();
    ASSERT_TRUE(world->StepUntil([] { return HomeController::Instance != nullptr; }, 3.0));
    // The same button quits the app when the popup is opened on the home screen; in a run it must
    // only change the scene.
    EXPECT_FALSE(world->engine().QuitRequested());
}

} // namespace hr::test
