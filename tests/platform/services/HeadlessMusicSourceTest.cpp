/*
 * Checks a music source whose playhead moves by the time handed to Advance, so the tests need no
 * sound device and no real waiting. SetUp writes and loads a two-second tone; Load has finished
 * when it returns, so IsReady is asked straight away. Step then feeds in sixtieths of a second,
 * and the expected positions are sums of step time multiplied by speed.
 */
#include "platform/services/HeadlessMusicSource.h"

#include "tests/platform/services/SoundFixture.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace hr {

class HeadlessMusicSourceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::WriteSine(tmp_ / "song.ogg", {.seconds = 2.0}));
        music_.Load(tmp_ / "song.ogg");
        ASSERT_TRUE(music_.IsReady()) << music_.LoadError();
    }
    // Steps `frames` engine frames of 1/60 s of unscaled time.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            music_.Advance(1.0 / 60.0);
    }
    // Declared before music_, so the folder outlives the source that loaded a file from it.
    test::TempFolder tmp_;
    HeadlessMusicSource music_;
};

TEST_F(HeadlessMusicSourceTest, PositionFollowsUnscaledTimeTimesSpeed) {
    EXPECT_NEAR(music_.LengthSeconds(), 2.0, 0.01);
    EXPECT_FALSE(music_.IsPlaying());
    Step(30);
    EXPECT_EQ(music_.PositionSeconds(), 0.0); // a loaded clip waits for Play

    music_.Play();
    Step(30);
    EXPECT_NEAR(music_.PositionSeconds(), 0.5, 1e-9);
    music_.SetSpeed(1.5f);
    Step(30);
    // 0.5 s so far, plus 30/60 s at speed 1.5, which is 0.75 s, gives 1.25 s.
    EXPECT_NEAR(music_.PositionSeconds(), 1.25, 1e-9);
    music_.Pause();
    Step(30);
    EXPECT_NEAR(music_.PositionSeconds(), 1.25, 1e-9);
    // Speed 0 holds the position as a pause does, but the source still counts as playing.
    music_.SetSpeed(0.0f);
    music_.Play();
    Step(30);
    EXPECT_NEAR(music_.PositionSeconds(), 1.25, 1e-9);
    EXPECT_TRUE(music_.IsPlaying());
}

TEST_F(HeadlessMusicSourceTest, SettingsAreClamped) {
    // The order of the rows matters: NaN leaves the speed unchanged, so its expected 3.0 comes
    // from the infinity row before it.
    struct Case {
        float requested;
        float speed;
    } cases[] = {{5.0f, 3.0f},
                 {-1.0f, 0.0f},
                 {std::numeric_limits<float>::infinity(), 3.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 3.0f /* kept */},
                 {0.5f, 0.5f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requested);
        music_.SetSpeed(c.requested);
        EXPECT_EQ(music_.Speed(), c.speed);
    }
    music_.SetVolume(2.0f);
    EXPECT_EQ(music_.Volume(), 1.0f);
    music_.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(music_.Volume(), 1.0f);
    music_.Seek(-3.0);
    EXPECT_EQ(music_.PositionSeconds(), 0.0);
    music_.Seek(99.0);
    EXPECT_NEAR(music_.PositionSeconds(), music_.LengthSeconds(), 1e-9);
}

TEST_F(HeadlessMusicSourceTest, EndStopsAndRewindsUnlessLooping) {
    music_.Seek(1.9);
    music_.Play();
    Step(12); // 0.2 s: past the end
    EXPECT_FALSE(music_.IsPlaying());
    EXPECT_EQ(music_.PositionSeconds(), 0.0);

    music_.SetLoop(true);
    music_.Seek(1.9);
    music_.Play();
    Step(12);
    EXPECT_TRUE(music_.IsPlaying());
    // 1.9 + 0.2 = 2.1 s in a 2 s clip: the 0.1 s past the end carries over into the next round
    // instead of being dropped.
    EXPECT_NEAR(music_.PositionSeconds(), 0.1, 1e-6);
}

TEST_F(HeadlessMusicSourceTest, FailedLoadKeepsTheClipBeforeAndSaysWhy) {
    music_.Play();
    Step(30);
    music_.Load(tmp_ / "missing.mp3");
    // IsReady speaks of the latest load, not of the clip in use: it is false here while the
    // earlier clip plays on.
    EXPECT_FALSE(music_.IsReady());
    EXPECT_TRUE(music_.LoadFailed());
    EXPECT_NE(music_.LoadError().find("missing.mp3"), std::string::npos) << music_.LoadError();
    EXPECT_TRUE(music_.IsPlaying());
    Step(30);
    EXPECT_NEAR(music_.PositionSeconds(), 1.0, 1e-9);

    ASSERT_TRUE(test::WriteSine(tmp_ / "short.ogg", {.seconds = 0.5}));
    music_.Load(tmp_ / "short.ogg");
    EXPECT_TRUE(music_.IsReady());
    EXPECT_FALSE(music_.LoadFailed());
    EXPECT_FALSE(music_.IsPlaying()); // a new clip starts paused at 0
    EXPECT_EQ(music_.PositionSeconds(), 0.0);
    EXPECT_NEAR(music_.LengthSeconds(), 0.5, 0.01);
}

} // namespace hr
