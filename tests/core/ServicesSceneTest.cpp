// The player-data services as components of a running engine: kept across scenes, duplicates
// gone, the remote load ending on the next frame, the life tick and the notice queue driven by
// the frame loop.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "core/ShopData.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/core/CoreFixture.h"

namespace hr::test {
namespace {

// Puts the five services on one node of a headless engine, so each test drives them by stepping
// frames rather than by calling their updates itself.
class ServicesSceneTest : public CoreFixture {
protected:
    ServicesSceneTest() {
        // The clock is switched before any component exists, so the times the services read are
        // the ones that StepSeconds and Advance move.
        UseClock(run.clock());
        Node *services = run.engine().CreateNode("Services");
        remote = services->AddComponent<RemoteCfg>();
        localization = services->AddComponent<LocalizationManager>();
        achievements = services->AddComponent<AchievementData>();
        shop = services->AddComponent<ShopData>();
        profile = services->AddComponent<PlayerData>();
    }
    ~ServicesSceneTest() override {
        // The engine goes first: it destroys the components, which clear their instances.
    }

    HeadlessRunner run;
    Configuration configuration;
    InitController init;
    UISupport ui;
    SongItemData songs;
    CoreUser coreUser;
    // These five pointers own nothing: the components belong to the "Services" node, and the
    // constructor sets them from AddComponent.
    RemoteCfg *remote = nullptr;
    LocalizationManager *localization = nullptr;
    AchievementData *achievements = nullptr;
    ShopData *shop = nullptr;
    PlayerData *profile = nullptr;
};

} // namespace

TEST_F(ServicesSceneTest, ServicesOutliveTheLaunchSceneAndDuplicatesGo) {
    EXPECT_EQ(RemoteCfg::instance, remote);
    EXPECT_EQ(LocalizationManager::instance, localization);
    EXPECT_EQ(run.engine().KeptScene().RootCount(), 1) << "the services' root is kept";
    Node *second = run.engine().CreateNode("Second");
    second->AddComponent<RemoteCfg>();
    run.Step();
    // The node is looked up by name because `second` may dangle once the step has destroyed the
    // object.
    EXPECT_EQ(run.engine().FindNode("Second"), nullptr) << "a duplicate destroys its object";
    EXPECT_EQ(RemoteCfg::instance, remote);
}

TEST_F(ServicesSceneTest, TheLaunchWaitsOneFrameForTheLocalFetch) {
    remote->LoadRemoteConfig();
    // LoadRemoteConfig only starts the load. The flag is still false in the same frame, and one
    // step sets both it and `gameloaded`.
    EXPECT_FALSE(RemoteCfg::loaded);
    run.Step();
    EXPECT_TRUE(RemoteCfg::loaded);
    EXPECT_TRUE(configuration.gameloaded);
}

TEST_F(ServicesSceneTest, LivesComeBackWhileTheGameRunsAndAcrossAPause) {
    GSetting::IsRelease = true;
    profile->LoadAllValue();
    profile->SetIntValue("PlayerLive", 4); // spent down to 4 (of 9)
    ASSERT_EQ(profile->Live, 4);
    // Starting the life timer at the current time makes the sums exact: 121 seconds hold one full
    // span of 120, so Live goes from 4 to 5 and not to 6.
    profile->SetStringValue("PlayerLastTimeAddLive", std::to_string(PlayerData::Now()));

    run.StepSeconds(121);
    EXPECT_EQ(profile->Live, 5) << "one life per two minutes while playing";
    ASSERT_FALSE(ui.liveCountDowns.empty());

    run.engine().SetApplicationPaused(true);
    // The clock moves without a frame, so nothing can tick here. The 600 seconds are worth five
    // lives, and 5 + 5 = 10 is cut to 9.
    run.clock().Advance(10 * 60); // ten minutes in the background: no frames
    run.engine().SetApplicationPaused(false);
    // Resuming alone is not checked to add lives; these frames give the tick its chance to catch
    // up on the whole pause.
    run.StepSeconds(1.1);
    EXPECT_EQ(profile->Live, 9) << "capped at MaxLive on the first tick after the pause";
    EXPECT_EQ(ui.liveCountDowns.back().text, "00:00");
}

TEST_F(ServicesSceneTest, NoticesAreShownAfterTheFrameThatQueuedThem) {
    profile->LoadAllValue();
    GSetting::ListAchievement = {Achievement{1, "One", AchievementType::PLAY_COUNT, 1, Currency::GOLD, 10},
                                 Achievement{2, "Two", AchievementType::REVIVE, 1, Currency::GOLD, 10}};
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 1);
    AchievementData::SetInt(AchievementType::REVIVE, 1);
    // Both unlocks are only queued at this point, since the notice waits for the end of a frame.
    EXPECT_TRUE(ui.achievementNotices.empty());
    run.Step();
    ASSERT_EQ(ui.achievementNotices.size(), 1u) << "two unlocks in one frame: one notice";
    // The one notice for several unlocks carries an empty optional instead of naming either
    // achievement.
    EXPECT_FALSE(ui.achievementNotices[0].has_value());
}

} // namespace hr::test
