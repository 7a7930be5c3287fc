// Sharing a result: the capture in the data folder, the share counted once the capture is
// written (which may unlock a share achievement), an older capture deleted first, one count per
// press, and a capture that never comes given up after a bounded time.

#include "shell/ScreenShot.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Files.h"
#include "platform/services/LocalDevice.h"
#include "platform/services/ServiceSet.h"
#include "platform/services/Services.h"
#include "shell/UISupport.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// Sets up only what a share needs, without loading a scene: the services, the achievement and
// profile components, and a single achievement that one share unlocks. Preferences stay in memory.
class ScreenShotTest : public ::testing::Test {
protected:
    ScreenShotTest() {
        Log::SetConsoleLevel(LogLevel::Warning);
        services = std::make_unique<ServiceSet>(ServiceSetDef{.dataFolder = tmp.Path() + "/data",
                                                              .assetsFolder = Files::DefaultAssetsFolder(),
                                                              .clock = &runner.clock(),
                                                              .random = &runner.random(),
                                                              .memoryPreferences = true});
        services->Install();
        services->AttachTo(runner.engine());
        Node *app = runner.engine().CreateNode("Services");
        achievements = app->AddComponent<AchievementData>();
        profile = app->AddComponent<PlayerData>();
        profile->FirstLoad();
        Achievement share;
        share.Id = 5;
        share.Condition = AchievementType::SHARE_SONG;
        share.ConditionValue = 1;
        GSetting::ListAchievement = {share};
        shot = runner.engine().CreateNode("Results")->AddComponent<ScreenShot>();
        path = services->files().DataPath("screenshot.png");
    }
    // The nodes are destroyed and a frame is stepped while the services still exist, so components
    // can finish their teardown with them. The achievement list is global and is emptied for the
    // next test.
    ~ScreenShotTest() override {
        for (Node *root : runner.engine().CurrentScene().Roots())
            root->Destroy();
        runner.Step();
        services.reset();
        GSetting::ListAchievement.clear();
        Log::SetConsoleLevel(LogLevel::Info);
    }
    static int Shares() { return AchievementData::GetInt(AchievementType::SHARE_SONG); }
    bool Unlocked(int id) const {
        const auto &ids = profile->UnlockedAchievement;
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    TempFolder tmp;
    // Declared before the services, which hold pointers to its clock and random source, so that it
    // outlives them.
    HeadlessRunner runner;
    std::unique_ptr<ServiceSet> services;
    LogCapture log;
    UISupport ui;
    AchievementData *achievements = nullptr;
    PlayerData *profile = nullptr;
    ScreenShot *shot = nullptr;
    std::string path;
};

// A device whose screen captures never reach the disk.
class BlindDevice final : public LocalDevice {
public:
    using LocalDevice::LocalDevice;
    // Requests are accepted as usual but dropped at the end of the frame, so the file that a share
    // waits for never appears.
    void EndOfFrame() override { pendingCaptures_.clear(); }
};

} // namespace

TEST_F(ScreenShotTest, AFirstShareCountsOnceTheCaptureIsWritten) {
    ASSERT_EQ(ScreenShot::Instance, shot);
    shot->ShareScreenshot("My new score", "Can you beat my score?");
    EXPECT_EQ(Shares(), 0) << "the capture is written at the end of the frame";
    // The request is already queued when ShareScreenshot returns; only the writing waits for the
    // end of the frame.
    ASSERT_EQ(services->device().Captures().size(), 1u);
    EXPECT_EQ(services->device().Captures()[0].path, path);
    EXPECT_EQ(services->device().Captures()[0].scale, 1) << "at screen resolution";
    runner.StepSeconds(0.2);
    EXPECT_TRUE(services->files().Exists(path));
    EXPECT_EQ(Shares(), 1);
    EXPECT_TRUE(Unlocked(5)) << "the share achievement of one share";
    // The file still exists during this second, so a share that kept looking for it would be
    // counted again.
    runner.StepSeconds(1);
    EXPECT_EQ(Shares(), 1) << "counted once";
}

TEST_F(ScreenShotTest, AnOlderCaptureIsDeletedFirstSoOnlyTheNewOneCounts) {
    // A file left at the path would look like a finished capture, and the share would count before
    // the new picture was written.
    ASSERT_TRUE(services->files().WriteAtomic(path, std::string_view("old")));
    shot->ShareScreenshot("", "");
    EXPECT_FALSE(services->files().Exists(path)) << "deleted before the capture";
    EXPECT_EQ(Shares(), 0);
    runner.StepSeconds(0.2);
    EXPECT_EQ(Shares(), 1);
    auto bytes = services->files().ReadBytes(path);
    ASSERT_TRUE(bytes);
    // A PNG begins with an 8-byte signature whose second byte is 'P', so a real picture is longer
    // than that; the old text has 'l' there.
    EXPECT_GT(bytes->size(), 8u);
    EXPECT_EQ((*bytes)[1], 'P') << "a PNG, not the old file";
}

// Both presses come before any frame is stepped and wait for the same path, yet each wait counts
// its own share.
TEST_F(ScreenShotTest, TwoQuickPressesCountTwoShares) {
    shot->ShareScreenshot("", "");
    shot->ShareScreenshot("", "");
    runner.StepSeconds(0.3);
    EXPECT_EQ(Shares(), 2);
}

TEST_F(ScreenShotTest, ACaptureThatNeverComesIsGivenUp) {
    BlindDevice blind(services->files());
    // Only the device is exchanged; the copied view keeps the other services. The earlier set is
    // put back at the end, because blind is a local of this test and must not stay installed after
    // it.
    Services set = services->View();
    set.device = &blind;
    Services previous = Services::Install(set);
    shot->ShareScreenshot("", "");
    // Stops 0.2 s before the limit, where no warning may have come yet. The next 0.5 s ends 0.3 s
    // past it.
    runner.StepSeconds(ScreenShot::kGiveUpSeconds - 0.2);
    EXPECT_FALSE(log.Contains("the share is not counted", LogLevel::Warning)) << "still looking";
    runner.StepSeconds(0.5);
    EXPECT_TRUE(log.Contains("no capture at", LogLevel::Warning));
    EXPECT_EQ(Shares(), 0);
    EXPECT_FALSE(Unlocked(5));

    // A capture that turns up later than that counts for nothing: the share was given up.
    ASSERT_TRUE(services->files().WriteAtomic(path, std::string_view("late")));
    runner.StepSeconds(1);
    EXPECT_EQ(Shares(), 0);
    Services::Install(previous);
}

} // namespace hr::test
