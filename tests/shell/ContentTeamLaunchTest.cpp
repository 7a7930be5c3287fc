// The launch in content-team mode: the song list comes from the content service first; a failed
// request is asked again after a growing delay (never in a busy loop, never given up), the list
// becomes the catalogue with safe file names only, and 60 s without a list shows the time-out
// notice once.

#include "core/GSetting.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "shell/InitController.h"
#include "shell/UISupport.h"
#include "songs/PelContentTool.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace hr::test {
namespace {

// Drives the launch controller through its song-list phase with requests held, so that each test
// decides when a request is answered and with what. The fixture holds requests first and only then
// activates the controller, whose first request is therefore already pending when a test begins.
// From there a test hands in a result with AnswerRequest, steps the world's clock, and reads the
// outcome from GSetting, the controller's flags, the log and the notices. The time-out text is
// matched whole against the recorded notices.
constexpr std::string_view kTimeoutText =
    "Out of time! Load content from server fail please restart application to try again!";

class ContentTeamLaunchTest : public ::testing::Test {
protected:
    ContentTeamLaunchTest() {
        world = std::make_unique<ShellWorld>(data.Path());
        // The launch's handling of each result is driven here; the listing itself has its own
        // tests against a local server.
        PelContentTool::HoldRequests(true);
        // The launch controller alone, in content-team mode; notices are recorded by a helper
        // without its template.
        Node *node = world->engine().CreateNode("Launch");
        // Inactive while the component is added, so both switches below are set before activation
        // lets the controller start.
        node->SetActive(false);
        controller = node->AddComponent<InitController>();
        controller->isUseContentTool = true;
        // Turned on so that the mode has something to override: GSetting::IsActiveFacebook must
        // still come out false.
        controller->isActiveFacebook = true;
        node->SetActive(true);
    }
    static PelInfoWithContentResult Failure() {
        PelInfoWithContentResult r;
        r.resultCode = PelContentResultCode::DownloadFailed;
        r.info = "DownloadFailed: 503";
        return r;
    }
    int TimeoutNotices() const {
        return static_cast<int>(std::count(ui.notices.begin(), ui.notices.end(), std::string(kTimeoutText)));
    }

    // Declared before the world, which is given its path, so the folder is destroyed after it.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    UISupport ui;
    InitController *controller = nullptr;
};

} // namespace

TEST_F(ContentTeamLaunchTest, TheSwitchesAndTheKeyAreSetAndTheListIsAskedFor) {
    EXPECT_TRUE(GSetting::IsUseContentTool);
    EXPECT_FALSE(GSetting::IsActiveFacebook) << "never in content-team mode";
    EXPECT_TRUE(GSetting::IsInitContentTool);
    EXPECT_TRUE(PelContentTool::HasKey());
    EXPECT_EQ(PelContentTool::SortType(), PelContentSortingType::SortByLastUpdate);
    EXPECT_EQ(PelContentTool::RequestCount(), 1);
    EXPECT_TRUE(controller->isContentTimerCount);
    EXPECT_FALSE(controller->isCheckRemoteConfig) << "the remote wait starts after the list";
    EXPECT_FALSE(world->log().Contains("LueQu0WU")) << "the key is never logged";
}

TEST_F(ContentTeamLaunchTest, AFailedRequestIsAskedAgainAfterADelayThatDoublesUpToThirtySeconds) {
    std::vector<double> askedAt;
    double last = Time::time();
    for (int failure = 0; failure < 8; ++failure) {
        const int before = PelContentTool::RequestCount();
        // Succeeds only with a request pending, so each pass also relies on the retry of the pass
        // before.
        ASSERT_TRUE(PelContentTool::AnswerRequest(Failure()));
        last = Time::time();
        EXPECT_EQ(PelContentTool::RequestCount(), before) << "not asked again at once";
        // The 40 s limit leaves room for the longest delay, 30 s.
        ASSERT_TRUE(world->StepUntil([&] { return PelContentTool::RequestCount() > before; }, 40.0));
        askedAt.push_back(Time::time() - last);
    }
    // The waits add up to 31 s after five failures and 61 s after six, so the 60 s limit falls
    // inside the sixth wait and two more follow the notice.
    const double expected[] = {1, 2, 4, 8, 16, 30, 30, 30};
    for (size_t i = 0; i < askedAt.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(askedAt[i], expected[i], 0.05);
    }
    EXPECT_TRUE(world->log().Contains("Content Tool Load Song Have Error:DownloadFailed: 503", LogLevel::Error));
    // Past 60 s the time-out notice shows once; the requests go on.
    EXPECT_EQ(TimeoutNotices(), 1);
    EXPECT_FALSE(controller->isContentTimerCount);
    // The retry after the eighth failure, which nothing has answered.
    EXPECT_EQ(PelContentTool::PendingCount(), 1);
}

TEST_F(ContentTeamLaunchTest, TheListBecomesTheCatalogueWithSafeFileNamesOnly) {
    PelInfoWithContentResult list;
    list.resultCode = PelContentResultCode::Success;
    list.info = "Success";
    // The second address ends in a slash and the third in "..", so neither gives a usable file
    // name and both are dropped. The first loses its query in Path but keeps it in ContentPath.
    list.linkData = {{"My Song", "Ann", "https://store.example/team/My_Song.mp3?sig=SECRET", "2026-01-02", "c1"},
                     {"Folder", "Bob", "https://store.example/team/", "2026-01-03", "c2"},
                     {"Dots", "Cy", "https://store.example/team/..", "2026-01-04", "c3"},
                     {"Other", "Dee", "https://store.example/team/other_one.mp3", "2026-01-05", "c4"}};
    // Lets the content timer count for half a second, so that the zero checked below is a reset.
    world->Step(30);
    ASSERT_TRUE(PelContentTool::AnswerRequest(list));
    ASSERT_EQ(GSetting::ListSong.size(), 2u);
    const Song &first = GSetting::ListSong[0];
    EXPECT_EQ(first.Path, "My_Song.mp3");
    EXPECT_EQ(first.Name, "My Song");
    EXPECT_EQ(first.Level, 0);
    EXPECT_EQ(first.Theme, 3);
    EXPECT_EQ(first.PriceType, Currency::ADS);
    EXPECT_EQ(first.ContentPath, "https://store.example/team/My_Song.mp3?sig=SECRET");
    EXPECT_EQ(GSetting::ListSong[1].Path, "other_one.mp3");
    EXPECT_EQ(GSetting::ListSong[1].Level, 3) << "the position in the list received";
    EXPECT_FALSE(world->log().Contains("SECRET")) << "addresses reach the log as file names";
    // Counts the four entries received, not the two kept.
    EXPECT_TRUE(world->log().Contains("Content Tool Load Success With Total Song:4"));
    EXPECT_FALSE(controller->isContentTimerCount);
    EXPECT_EQ(controller->contentTimer, 0);
    EXPECT_TRUE(controller->isCheckRemoteConfig);
    // About 61.7 s of frames, past the limit at which a timer still running would show the notice.
    world->Step(3700);
    EXPECT_EQ(TimeoutNotices(), 0);
}

TEST_F(ContentTeamLaunchTest, TheFirstLaunchNeverEntersTheTutorialRunInContentTeamMode) {
    // The first-play flag and the first song in the list set the scene for a tutorial run, leaving
    // the mode to prevent it.
    GSetting::IsFirstPlay = true;
    GSetting::ListSong.push_back(Song{});
    GSetting::ListSong.back().Path = GSetting::FirstSong;
    controller->StartRoutine(controller->_Splash());
    world->Step(static_cast<int>(3.9 * 60));
    EXPECT_EQ(world->engine().CurrentSceneName(), "1.Home");
    EXPECT_TRUE(ui.loadedLevels.empty()) << "no scene change with a cover, so no run";
}

} // namespace hr::test
