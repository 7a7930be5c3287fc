// The main road end to end, through the real launch on a fresh data folder: the scripted finger
// plays the first song to the end of the road; a finger that never moves loses the run at the
// first ball of another colour in its lane, and the offer declined leads to the results.

#include "app/Autoplay.h"

#include "app/HeadlessGame.h"
#include "core/TRACK_NAME.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace {

// Ten minutes of game time: far more than the song and every screen around it.
constexpr int kFrameCap = 60 * 60 * 10;

struct Played {
    Autoplay::Outcome outcome;
    bool finished = false;
    std::vector<hr::RecordingAnalyticsSink::Event> fails;
};

Played PlayFirstSong(bool steer) {
    hr::test::TempFolder tmp;
    HeadlessGame game({.dataFolder = tmp / "data", .assetsFolder = hr::Files::DefaultAssetsFolder()});
    Autoplay &autoplay = game.StartAutoplay();
    autoplay.steer = steer;
    for (int frame = 0; frame < kFrameCap && !game.engine().QuitRequested(); ++frame)
        game.runner().Step(1);
    Played played{autoplay.outcome, autoplay.finished, {}};
    for (const auto &event : game.services().analytics().Events())
        if (event.name == TRACK_NAME::song_fail)
            played.fails.push_back(event);
    return played;
}

class Autoplay_ : public ::testing::Test {
protected:
    Autoplay_() { hr::Log::SetConsoleLevel(hr::LogLevel::Error); }
    ~Autoplay_() override { hr::Log::SetConsoleLevel(hr::LogLevel::Info); }
};

TEST_F(Autoplay_, SteeringFingerReachesTheEndOfTheFirstSong) {
    // The result line is the program's to print: a benchmark's or a test's output stays its own.
    ::testing::internal::CaptureStdout();
    const Played played = PlayFirstSong(true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(played.finished) << "the results came up";
    EXPECT_TRUE(played.outcome.reachedEnd);
    EXPECT_EQ(played.outcome.song, "hueroll_first.mp3");
    EXPECT_TRUE(played.fails.empty()) << "no wrong-colour contact on the way";
    // Every own-colour ball of the song is taken: a long combo, the three stars, and gold.
    EXPECT_GE(played.outcome.score, 1500);
    EXPECT_EQ(played.outcome.comboMax, 20);
    EXPECT_EQ(played.outcome.stars, 3);
    EXPECT_GT(played.outcome.gold, 0);
}

TEST_F(Autoplay_, IdleFingerEndsTheRunAtTheFirstWrongColourBall) {
    const Played steered = PlayFirstSong(true);
    const Played idle = PlayFirstSong(false);
    ASSERT_TRUE(idle.finished) << "the revive offer declined, the results came up";
    EXPECT_FALSE(idle.outcome.reachedEnd);
    ASSERT_EQ(idle.fails.size(), 1u) << "the run is lost once, at one ball";
    const hr::AnalyticsValue *obstacle = idle.fails[0].Find(TRACK_NAME::obstacle);
    ASSERT_NE(obstacle, nullptr);
    const std::string *kind = std::get_if<std::string>(obstacle);
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(*kind == "static-fake-ball" || *kind == "move-fake-ball" || *kind == "three-ball" ||
                *kind == "four-ball")
        << *kind;
    const hr::AnalyticsValue *progress = idle.fails[0].Find(TRACK_NAME::progress);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(std::holds_alternative<int64_t>(*progress));
    EXPECT_LT(std::get<int64_t>(*progress), 100) << "lost before the end of the road (per cent)";
    EXPECT_LT(idle.outcome.score, steered.outcome.score);
    EXPECT_LT(idle.outcome.frames, steered.outcome.frames);
}

} // namespace
