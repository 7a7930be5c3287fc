// The music player over the headless music source: speed and volume rules, fades on real time,
// the rewind after a fade-out, seeking, loads that fail, and the one player kept across scenes.

#include "songs/audio/SuperpoweredSDK.h"

#include "platform/engine/Time.h"
#include "platform/services/HeadlessMusicSource.h"
#include "tests/songs/SongsFixture.h"

#include <cmath>

namespace hr::test {
namespace {

constexpr float kFrame = HeadlessRunner::kFrameSeconds;

// Every test starts with the packed song loaded and not playing. The headless source finishes a
// load inside LoadMusic, so no frame has to pass first.
class SuperpoweredSDKTest : public SongsFixture {
protected:
    SuperpoweredSDKTest() {
        music = AddRoot<SuperpoweredSDK>("Music");
        music->LoadMusic(files().AssetPath("Songs/hueroll_first.mp3"), false, false);
    }
    HeadlessMusicSource &source() { return services->music(); }
    SuperpoweredSDK *music = nullptr;
};

TEST_F(SuperpoweredSDKTest, LoadsThePackedSongAndKnowsItsLength) {
    ASSERT_TRUE(music->IsReady()) << music->LoadError();
    EXPECT_FALSE(music->IsPlaying()) << "loading never starts playback";
    EXPECT_FLOAT_EQ(music->musicLength, 0.0f) << "the length is taken when asked for";
    music->UpdateMusicLength();
    EXPECT_NEAR(music->musicLength, 73.5f, 0.1f);
}

TEST_F(SuperpoweredSDKTest, SpeedIsCutAtThree) {
    // The limit works at the top alone: 4.5 becomes 3, while 0.5 passes through unchanged and is
    // not raised to normal speed.
    struct Case {
        float requested, expected;
    } cases[] = {{4.5f, 3.0f}, {3.0f, 3.0f}, {0.5f, 0.5f}, {1.25f, 1.25f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requested);
        music->SetSpeed(c.requested);
        EXPECT_FLOAT_EQ(source().Speed(), c.expected);
    }
}

TEST_F(SuperpoweredSDKTest, VolumeIsSilentWhileMusicIsSwitchedOff) {
    profile->IsMusicOn = false;
    music->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(source().Volume(), 0.0f);

    // A fade goes through the same switch: it stays silent all the way.
    music->SmoothPlay(0.5f);
    // 40 frames are about 0.67 s, so the loop covers the whole fade of 0.5 s and the frames after
    // its end.
    for (int i = 0; i < 40; ++i) {
        Step();
        ASSERT_FLOAT_EQ(source().Volume(), 0.0f) << "frame " << i;
    }
    EXPECT_TRUE(music->IsPlaying());

    profile->IsMusicOn = true;
    // The volume is set anew after the switch comes back on; the test does not count on the
    // earlier 0.8 returning by itself.
    music->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(source().Volume(), 0.8f);
}

TEST_F(SuperpoweredSDKTest, FadeInWithNoSongVolumeStartsPlaybackSilentlyAtOnce) {
    // songVolume is the level to which a fade-in climbs. At 0 there is no way to go, yet playback
    // must still begin.
    music->songVolume = 0.0f;
    music->SmoothPlay(0.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.0f);
}

TEST_F(SuperpoweredSDKTest, FadeInRunsOnRealTimeWhileTheGameClockStands) {
    Time::SetTimeScale(0.0f);
    music->SmoothPlay(0.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.0f) << "a fade-in starts from silence";
    float previous = 0.0f;
    // The loop stops one frame short of 0.5 s, because rounding decides whether the fade ends in
    // frame 30 or 31.
    for (int frame = 1; frame <= 29; ++frame) {
        Step();
        SCOPED_TRACE(frame);
        // The rise is linear in real time: after 15 frames it is (15 / 60) / 0.5 = 0.5.
        EXPECT_NEAR(music->GetVolume(), frame * kFrame / 0.5f, 1e-4f);
        EXPECT_GT(music->GetVolume(), previous);
        previous = music->GetVolume();
    }
    Step(2); // 30 frames of 1/60 s may sum to just under 0.5 s
    EXPECT_EQ(music->GetVolume(), 1.0f) << "the fade ends on exactly the song volume";
    EXPECT_EQ(Time::time(), 0.0) << "no game time passed";
}

TEST_F(SuperpoweredSDKTest, ANewFadeReplacesTheRunningOne) {
    // A fade over zero seconds reaches the song volume at once and gives the fade-out a known
    // start of 1.
    music->SmoothPlay(0.0f);
    ASSERT_FLOAT_EQ(music->GetVolume(), 1.0f);
    music->SmoothStop(0.5f);
    Step(10);
    // Ten frames are a third of the fade, so about 0.67 is left.
    EXPECT_NEAR(music->GetVolume(), 1.0f - 10 * kFrame / 0.5f, 1e-4f);

    music->SmoothPlay(0.5f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.0f) << "the fade-out stops where it is; the fade-in starts from 0";
    Step(40); // past the end of both fades
    EXPECT_EQ(music->GetVolume(), 1.0f) << "the fade-out did not finish behind the fade-in";
    EXPECT_TRUE(music->IsPlaying());
    // The 40 frames since the fade-in play about 0.67 s. A rewind by the old fade-out would have
    // come some 20 frames in and left about 0.33 s, so a bound of 0.6 tells the two apart.
    EXPECT_GT(music->GetPosition(), 0.6) << "the fade-out's rewind never came";
}

TEST_F(SuperpoweredSDKTest, FadeOutRewindsAndPlaysOnSilently) {
    music->SetPosition(20.0, false);
    music->SmoothPlay(0.0f);
    music->SmoothStop(0.5f);
    // One frame before the end the volume is about 0.03 and the position has not been touched, so
    // the rewind belongs to the end of the fade.
    Step(29);
    EXPECT_GT(music->GetVolume(), 0.0f);
    EXPECT_GT(music->GetPosition(), 20.0);
    Step(2);
    EXPECT_TRUE(music->IsPlaying()) << "the song plays on after the fade-out";
    EXPECT_EQ(music->GetVolume(), 0.0f);
    // The rewind fell in one of the last two frames, so less than two frames of music can have
    // passed since.
    EXPECT_LT(music->GetPosition(), 2 * kFrame) << "rewound to 0";
    const double afterRewind = music->GetPosition();
    Step(60);
    // Measured as a difference, since the frame of the rewind is not fixed.
    EXPECT_NEAR(music->GetPosition() - afterRewind, 1.0, 1e-3) << "it goes on from 0, silently";
    EXPECT_EQ(source().Volume(), 0.0f);
}

TEST_F(SuperpoweredSDKTest, FadeOfZeroSecondsEndsAtOnce) {
    music->SetPosition(5.0, false);
    music->SmoothStop(0.0f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->GetVolume(), 0.0f);
    // Exactly 0, because no frame has been stepped since the rewind.
    EXPECT_EQ(music->GetPosition(), 0.0);
}

TEST_F(SuperpoweredSDKTest, SetPositionPausesOrPlaysThere) {
    music->SetPosition(12.5, true);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_DOUBLE_EQ(music->GetPosition(), 12.5);
    Step(30);
    EXPECT_DOUBLE_EQ(music->GetPosition(), 12.5) << "paused";

    // The second argument decides what happens at the new place: true pauses there, false plays.
    // 30 frames of playing move 12.5 to 13.0.
    music->SetPosition(12.5, false);
    EXPECT_TRUE(music->IsPlaying());
    Step(30);
    EXPECT_NEAR(music->GetPosition(), 13.0, 1e-3);
}

TEST_F(SuperpoweredSDKTest, ALoadThatFailsSaysWhyAndKeepsTheClipBefore) {
    const std::string song = files().AssetPath("Songs/hueroll_first.mp3");
    WriteData("broken.mp3", std::string(6000, 'x'));
    struct Case {
        const char *what;
        std::string path;
    } cases[] = {{"missing file", DataFile("missing.mp3")}, {"not audio", DataFile("broken.mp3")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The good song is loaded again in each pass and its length taken, so the failing load has
        // a clip to keep and a length to reset.
        music->LoadMusic(song, false, false);
        music->UpdateMusicLength();
        music->LoadMusic(c.path, false, false);
        EXPECT_FALSE(music->IsReady());
        EXPECT_TRUE(music->IsLoadFailed());
        EXPECT_NE(music->LoadError().find(c.path), std::string::npos) << music->LoadError();
        // Readiness and length speak for the latest load, while the source still holds the older
        // clip; a caller must not take the one for the other.
        EXPECT_EQ(music->musicLength, 0.0f);
        EXPECT_EQ(source().ClipPath(), song) << "the clip before stays in the source";
    }
    music->LoadMusic(song, false, false);
    EXPECT_TRUE(music->IsReady());
    EXPECT_FALSE(music->IsLoadFailed()) << "a new load clears the old failure";
}

TEST_F(SuperpoweredSDKTest, ALoadThatEndsLaterIsFollowedFrameByFrame) {
    ScriptedMusicSource slow;
    ScopedMusicSource scoped(slow);
    music->LoadMusic("later.mp3", false, true);
    EXPECT_EQ(slow.loadedPath, "later.mp3");
    Step(5);
    EXPECT_FALSE(music->IsReady());
    EXPECT_FALSE(music->IsLoadFailed());
    // The scripted source changes nothing by itself. The test sets ready or error, and the step
    // after it lets the player take the change up.
    slow.ready = true;
    Step();
    EXPECT_TRUE(music->IsReady());

    // The scripted Load clears ready and error, so the end of the load before cannot pass for the
    // end of this one.
    music->LoadMusic("bad.mp3", false, false);
    EXPECT_FALSE(music->IsReady()) << "false from the start of every load";
    slow.error = "cannot decode";
    Step();
    EXPECT_TRUE(music->IsLoadFailed());
    EXPECT_EQ(music->LoadError(), "cannot decode");
}

TEST_F(SuperpoweredSDKTest, OnePlayerIsKeptAcrossScenes) {
    SuperpoweredSDK *second = AddRoot<SuperpoweredSDK>("Music2");
    EXPECT_EQ(SuperpoweredSDK::Instance, music);
    // The destruction is merely queued at this point; the following step carries it out.
    EXPECT_TRUE(second->node().IsDestroyQueued()) << "a later player destroys its own node";
    Step();
    EXPECT_EQ(runner.engine().KeptScene().Find("Music"), &music->node());
    EXPECT_EQ(runner.engine().FindNode("Music2"), nullptr);
}

// A plain TEST, so none of the fixture exists. With no engine to spread a fade over frames, each
// fade jumps to its final state: silence after the stop, and the song volume of 1, not the 0.6 set
// before, after the start.
TEST(SuperpoweredSDKOutsideAScene, FadesEndAtOnceWithoutComplaint) {
    LogCapture log;
    SuperpoweredSDK music; // no node, no engine, no music source: the profile's tests hold one so
    music.SetVolume(0.6f);
    music.SmoothStop(0.5f);
    EXPECT_EQ(music.GetVolume(), 0.0f);
    EXPECT_EQ(music.smoothStopCalls, 1);
    music.SmoothPlay(0.5f);
    EXPECT_EQ(music.GetVolume(), 1.0f);
    EXPECT_FALSE(log.Contains("", LogLevel::Error));
}

} // namespace
} // namespace hr::test
