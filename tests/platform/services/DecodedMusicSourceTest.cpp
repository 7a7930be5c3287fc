#include "platform/services/DecodedMusicSource.h"

#include "platform/services/AudioFile.h"
#include "tests/platform/services/SoundFixture.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace hr {
namespace {

constexpr double kLoadWaitSeconds = 5.0; // the loading thread decodes a 2 s file in milliseconds

// Pulls stereo frames in device-sized blocks until the source stops; returns the frames that
// carried sound (the block that hit the end counts up to where the source stopped).
struct Pulled {
    std::vector<float> samples; // interleaved L R
    int64_t frames = 0;
};
Pulled PullToEnd(DecodedMusicSource &music, int64_t maxFrames) {
    Pulled out;
    std::vector<float> block(512 * 2);
    while (music.IsPlaying() && out.frames < maxFrames) {
        music.ReadFrames(block.data(), 512);
        out.samples.insert(out.samples.end(), block.begin(), block.end());
        out.frames += 512;
    }
    return out;
}

// The tone's frequency in Hz from rising zero crossings of the left channel (skipping the
// stretcher's start-up and the end).
double ToneFrequency(const std::vector<float> &stereo, int rate) {
    const size_t frames = stereo.size() / 2;
    const size_t from = frames / 8, to = frames - frames / 8;
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (stereo[2 * (i - 1)] < 0.0f && stereo[2 * i] >= 0.0f) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    return crossings > 1 ? double(crossings - 1) * rate / double(last - first) : 0.0;
}

} // namespace

class DecodedMusicSourceTest : public testing::Test {
protected:
    void LoadTone(DecodedMusicSource &music, const test::SineDef &def = {}) {
        ASSERT_TRUE(test::WriteSine(tmp_ / "tone.ogg", def));
        music.Load(tmp_ / "tone.ogg");
        ASSERT_TRUE(music.WaitForLoad(kLoadWaitSeconds));
        ASSERT_TRUE(music.IsReady()) << music.LoadError();
    }
    test::TempFolder tmp_;
};

TEST_F(DecodedMusicSourceTest, DoubleTempoConsumesTheFileInHalfTheFramesAtTheSamePitch) {
    DecodedMusicSource music({.outputRate = 44100, .pulledByDevice = true});
    LoadTone(music);
    EXPECT_NEAR(music.LengthSeconds(), 2.0, 0.01);
    const int64_t fileFrames = std::llround(music.LengthSeconds() * 44100);

    music.SetSpeed(2.0f);
    music.Play();
    Pulled pulled = PullToEnd(music, fileFrames * 2);
    EXPECT_FALSE(music.IsPlaying()) << "the file was not consumed";
    EXPECT_NEAR(double(pulled.frames), fileFrames / 2.0, fileFrames * 0.05);
    EXPECT_NEAR(ToneFrequency(pulled.samples, 44100), 440.0, 5.0); // tempo, not pitch
    EXPECT_EQ(music.PositionSeconds(), 0.0);                       // rewound at the end
}

TEST_F(DecodedMusicSourceTest, NormalSpeedAtTheClipRateIsTheDecodedSoundAtTheVolume) {
    DecodedMusicSource music({.outputRate = 44100, .pulledByDevice = true});
    LoadTone(music, {.seconds = 0.5});
    auto reference = DecodeAudioFile(tmp_ / "tone.ogg");
    ASSERT_TRUE(reference);
    music.SetVolume(0.5f);
    music.Play();
    std::vector<float> out(1000 * 2);
    music.ReadFrames(out.data(), 1000);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(out[2 * i], reference->samples[i] * 0.5f) << i; // mono on both sides
        ASSERT_EQ(out[2 * i + 1], out[2 * i]) << i;
    }
    EXPECT_NEAR(music.PositionSeconds(), 1000.0 / 44100, 1e-9);

    // Paused: silence, and the position holds.
    music.Pause();
    music.ReadFrames(out.data(), 1000);
    for (float s : out)
        ASSERT_EQ(s, 0.0f);
    EXPECT_NEAR(music.PositionSeconds(), 1000.0 / 44100, 1e-9);
}

// A song many times longer than what is decoded ahead: every frame read in device blocks is the
// file's own, after a seek far ahead too, and a loop plays on from the first frame.
TEST_F(DecodedMusicSourceTest, ALongSongPlaysAsItIsDecodedFrameForFrame) {
    for (const int format : {SF_FORMAT_WAV | SF_FORMAT_FLOAT, SF_FORMAT_OGG | SF_FORMAT_VORBIS}) {
        SCOPED_TRACE(format);
        DecodedMusicSource music({.outputRate = 44100, .pulledByDevice = true});
        LoadTone(music, {.format = format, .seconds = 6.0, .channels = 2, .frequency = 431.0});
        auto reference = DecodeAudioFile(tmp_ / "tone.ogg");
        ASSERT_TRUE(reference);
        const int64_t total = reference->info.frames;
        EXPECT_NEAR(music.LengthSeconds(), 6.0, 0.01);
        auto expectFrom = [&](int64_t from, int64_t frames) {
            std::vector<float> block(441 * 2);
            for (int64_t at = from; at < from + frames; at += 441) {
                music.ReadFrames(block.data(), 441);
                for (int64_t i = 0; i < 441; ++i) {
                    const int64_t frame = (at + i) % total;
                    ASSERT_EQ(block[2 * i], reference->samples[2 * frame]) << "frame " << at + i;
                    ASSERT_EQ(block[2 * i + 1], reference->samples[2 * frame + 1]) << "frame " << at + i;
                }
            }
        };
        music.Play();
        music.SetLoop(true);
        expectFrom(0, total + 441 * 20); // over the end and on from the start
        EXPECT_TRUE(music.IsPlaying());
        if (format == (SF_FORMAT_WAV | SF_FORMAT_FLOAT)) {
            // A seek lands on its frame exactly where the format seeks exactly.
            music.Seek(5.0);
            expectFrom(220500, 441 * 40);
            music.Seek(1.0);
            expectFrom(44100, 441 * 10);
        }
    }
}

TEST_F(DecodedMusicSourceTest, OtherOutputRateKeepsLengthAndPitch) {
    DecodedMusicSource music({.outputRate = 48000, .pulledByDevice = true});
    LoadTone(music);
    music.Play();
    Pulled pulled = PullToEnd(music, 48000 * 4);
    EXPECT_NEAR(double(pulled.frames), 2.0 * 48000, 48000 * 0.05);
    EXPECT_NEAR(ToneFrequency(pulled.samples, 48000), 440.0, 5.0);
}

TEST_F(DecodedMusicSourceTest, WithoutADeviceThePositionFollowsUnscaledTime) {
    DecodedMusicSource music({.outputRate = 44100});
    LoadTone(music);
    music.Play();
    for (int i = 0; i < 60; ++i)
        music.Advance(1.0 / 60.0);
    EXPECT_NEAR(music.PositionSeconds(), 1.0, 1e-6);
    music.SetSpeed(1.5f);
    for (int i = 0; i < 20; ++i)
        music.Advance(1.0 / 60.0);
    EXPECT_NEAR(music.PositionSeconds(), 1.5, 0.02); // the stretcher hands out whole blocks
    for (int i = 0; i < 60; ++i)
        music.Advance(1.0 / 60.0);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.PositionSeconds(), 0.0);
}

TEST_F(DecodedMusicSourceTest, LoopingPlaysOnFromTheStart) {
    DecodedMusicSource music({.outputRate = 44100});
    LoadTone(music, {.seconds = 0.5});
    music.SetLoop(true);
    music.Play();
    for (int i = 0; i < 48; ++i) // 0.8 s
        music.Advance(1.0 / 60.0);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.PositionSeconds(), 0.3, 1e-3);
}

TEST_F(DecodedMusicSourceTest, SeekMovesThePlayheadAndClamps) {
    DecodedMusicSource music({.outputRate = 44100});
    LoadTone(music);
    music.Seek(1.5);
    EXPECT_NEAR(music.PositionSeconds(), 1.5, 1e-4);
    music.Play();
    for (int i = 0; i < 15; ++i)
        music.Advance(1.0 / 60.0);
    EXPECT_NEAR(music.PositionSeconds(), 1.75, 1e-4);
    music.Seek(-1.0);
    EXPECT_EQ(music.PositionSeconds(), 0.0);
    music.Seek(100.0);
    EXPECT_NEAR(music.PositionSeconds(), music.LengthSeconds(), 1e-9);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.PositionSeconds(), 0.0);
}

TEST_F(DecodedMusicSourceTest, FailedLoadSaysWhyAndKeepsTheClipBefore) {
    DecodedMusicSource music({.outputRate = 44100});
    LoadTone(music);
    music.Play();
    music.Load(tmp_ / "missing.mp3");
    ASSERT_TRUE(music.WaitForLoad(kLoadWaitSeconds));
    EXPECT_FALSE(music.IsReady());
    EXPECT_TRUE(music.LoadFailed());
    EXPECT_NE(music.LoadError().find("missing.mp3"), std::string::npos) << music.LoadError();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.LengthSeconds(), 2.0, 0.01);
}

TEST_F(DecodedMusicSourceTest, ANewerLoadWins) {
    DecodedMusicSource music({.outputRate = 44100});
    ASSERT_TRUE(test::WriteSine(tmp_ / "long.ogg", {.seconds = 3.0}));
    ASSERT_TRUE(test::WriteSine(tmp_ / "short.ogg", {.seconds = 0.5}));
    music.Load(tmp_ / "long.ogg");
    music.Load(tmp_ / "short.ogg");
    ASSERT_TRUE(music.WaitForLoad(kLoadWaitSeconds));
    EXPECT_TRUE(music.IsReady());
    EXPECT_NEAR(music.LengthSeconds(), 0.5, 0.01);
}

// The tempo library is built with fast maths; loading it must not make the whole program flush
// subnormal floats to zero.
TEST(DecodedMusicSource, LoadingTheTempoLibraryKeepsSubnormalFloats) {
    DecodedMusicSource music;
    volatile float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_GT(tiny * 1.0f, 0.0f);
    EXPECT_GT(tiny, 0.0f);
}

} // namespace hr
