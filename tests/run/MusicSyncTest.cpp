// The run keeps time with the music: whatever moves the music's clock away from the run's (a
// device running fast or slow, a hitch of the main thread, a stall of both, a pause), the run is
// back within a frame of the music within a second, and never moves back along the road. And
// the ball's drawn pose moves every frame, not only on the physics steps.

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/HeadlessMusicSource.h"
#include "progression/ContinuePlay.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "shell/UISupport.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "tests/run/RunFixture.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hr::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class MusicSyncTest : public RunFixture {
protected:
    // The first song's audio in the music player, a road, and the run started with a tap.
    void StartRun() {
        // The song the run loads: the first song's audio under the test song's name.
        std::filesystem::create_directories(tmp.Path() + "/data/Songs");
        std::filesystem::copy_file(Files::DefaultAssetsFolder() + "/Songs/hueroll_first.mp3",
                                   tmp.Path() + "/data/Songs/test_song.mp3",
                                   std::filesystem::copy_options::overwrite_existing);
        LoadGame();
        ASSERT_TRUE(PrepareRoad());
        TapPlay();
        ASSERT_TRUE(StepUntil([&] { return game().isPlaying; }, 5));
        runner.StepSeconds(1.5);
    }
    double Error() const { return music->GetClock() - road().RunSongTime(); }

    // Runs `seconds` of frames, checking each that the run never goes back along the road, and
    // returns the largest error (seconds) from `settle` seconds on.
    double RunFor(double seconds, double settle) {
        double worst = 0;
        for (double t = 0; t < seconds; t += kFrame) {
            const double before = road().RunSongTime();
            const float distance = road().currPosition;
            runner.Step();
            EXPECT_GE(road().RunSongTime(), before - 1e-9) << "the run's song time went back at " << t << " s";
            EXPECT_GE(road().currPosition, distance - 1e-4f) << "the clock's distance went back at " << t << " s";
            if (t >= settle)
                worst = std::max(worst, std::abs(Error()));
        }
        return worst;
    }
};

} // namespace

class DeviceRate : public MusicSyncTest, public ::testing::WithParamInterface<double> {};

TEST_P(DeviceRate, IsFollowed) {
    StartRun();
    services->music().SetDeviceRate(GetParam());
    EXPECT_LT(RunFor(8, 1), kFrame);
    EXPECT_LT(std::abs(Error()), 0.002) << "slewed, not left to grow";
    EXPECT_GT(road().GetMusicSync().frames, 400) << "measured every frame of the run";
}
INSTANTIATE_TEST_SUITE_P(HalfAPercent, DeviceRate, ::testing::Values(1.005, 0.995));

class Hitch : public MusicSyncTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Hitch, IsCaughtUpWithinASecond) {
    const bool deviceStalls = GetParam();
    StartRun();
    services->music().SetStalled(deviceStalls);
    runner.engine().Frame(0.5f); // a half-second frame: the game's time is capped, the device's is not
    services->music().SetStalled(false);
    EXPECT_LT(RunFor(3, 1), kFrame);
}
// The main thread alone, then the main thread and the device together.
INSTANTIATE_TEST_SUITE_P(MainThreadOrBoth, Hitch, ::testing::Values(false, true));

TEST_F(MusicSyncTest, APauseKeepsTheRunsSongTimeAndResumesTheMusicThere) {
    StartRun();
    services->music().SetDeviceRate(1.004); // the music has run a little ahead before the pause
    RunFor(2, 0);
    // The back key; the helper of this fixture is made in code, so its frame step is run here.
    input().PressBack();
    runner.Step();
    ui->Update(0);
    ASSERT_FALSE(game().isPlaying);
    const double kept = road().RunSongTime();
    runner.StepSeconds(2);
    UISupport::Resume();
    ASSERT_TRUE(StepUntil([&] { return game().isPlaying; }, 10));
    runner.Step();
    EXPECT_NEAR(music->GetPosition(), kept, 2 * kFrame) << "the music goes on where the run stopped";
    services->music().SetDeviceRate(1.0);
    EXPECT_LT(RunFor(2, 1), kFrame);
}

TEST_F(MusicSyncTest, ARevivePutsBothClocksAtTheRevivePlaceAndTheyStayTogether) {
    SetRemote(RemoteKey::ActiveDirectContinue, 1);
    StartRun();
    services->music().SetDeviceRate(1.004);
    RunFor(5, 0);
    // A decoy of the ball's own zone colour right on it: the run ends, the revive offer opens.
    PlaceStaticBall(ball().currColor, true);
    runner.Step(2);
    ASSERT_FALSE(game().isPlaying);
    ASSERT_TRUE(StepUntil([] { return ContinuePlay::instance != nullptr; }, 120));
    ContinuePlay::instance->OnAdsDone(); // the revive advert has paid
    ASSERT_TRUE(StepUntil([&] { return ContinuePlay::instance == nullptr && game().IsPlayShown(); }, 60));
    EXPECT_NEAR(music->GetPosition(), road().RunSongTime(), 1e-3) << "the revive places the music too";
    runner.Step();
    TapPlay();
    ASSERT_TRUE(StepUntil([&] { return game().isPlaying; }, 5));
    EXPECT_LT(RunFor(3, 1), kFrame);
}

TEST_F(MusicSyncTest, TheBallsDrawnPoseMovesEveryFrameBetweenSteps) {
    StartRun();
    Node &runnerNode = road().Controller->node();
    ASSERT_TRUE(runner.engine().Interpolation().Has(runnerNode));
    double still = 0;
    glm::vec3 last = runnerNode.Position();
    for (int frame = 0; frame < 120; ++frame) {
        runner.Step();
        const glm::vec3 now = runnerNode.Position();
        // About 40 road units a second: two thirds of a unit a frame, whether or not it ran a step.
        const float moved = glm::length(now - last);
        if (moved < 0.5f || moved > 0.8f)
            ADD_FAILURE() << "frame " << frame << " moved " << moved;
        still += moved < 1e-4f;
        last = now;
    }
    EXPECT_EQ(still, 0) << "frames in which the runner stood still";
}

TEST(PoseInterpolation, BlendsBetweenStepsAndKeepsAMoveMadeByFrameCode) {
    HeadlessRunner runner;
    Node *node = runner.engine().CreateNode("Mover");
    runner.engine().Interpolation().Add(*node);
    // Moved 1 unit a physics step, in the step.
    struct Mover : Component {
        void FixedUpdate(float) override { node().SetLocalPosition(node().LocalPosition() + glm::vec3(1, 0, 0)); }
    };
    node->AddComponent<Mover>();
    std::vector<float> drawn;
    for (int i = 0; i < 6; ++i) {
        runner.Step();
        drawn.push_back(node->LocalPosition().x);
    }
    for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_GT(drawn[i], drawn[i - 1]) << "frame " << i;
    // A frame moves it: it stays where it was put, and goes on from there.
    node->SetLocalPosition({100, 0, 0});
    runner.Step();
    EXPECT_GE(node->LocalPosition().x, 100.0f);
    EXPECT_LE(node->LocalPosition().x, 101.0f);
}

} // namespace hr::test
