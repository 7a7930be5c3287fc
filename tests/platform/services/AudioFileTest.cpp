/*
 * Writes short sine tones in several formats, reads them back, and checks their properties and
 * decoded samples. Each file goes through both entry points, one returning only the properties and
 * the other the samples as well, and the two must agree on length. Failures come back as messages
 * that quote the path.
 */
#include "platform/services/AudioFile.h"

#include "tests/platform/services/SoundFixture.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace hr {

TEST(AudioFile, EveryFormatTheGameUsesReadsWithItsLength) {
    test::TempFolder tmp;
    struct Case {
        const char *name;
        int format;
        int channels;
        double tolerance; // seconds: lossy coders pad to whole blocks
    } cases[] = {
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 0.01},
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 0.06},
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 0.0},
        {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 1, 0.03},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp / c.name;
        // Opus does not support 44100 Hz, so its file is written at 48000 and the reported rate is
        // expected to match.
        const int rate = c.format == (SF_FORMAT_OGG | SF_FORMAT_OPUS) ? 48000 : 44100;
        ASSERT_TRUE(
            test::WriteSine(path, {.format = c.format, .seconds = 2.0, .sampleRate = rate, .channels = c.channels}));
        auto info = ReadAudioFileInfo(path);
        ASSERT_TRUE(info) << info.ErrorMessage();
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->sampleRate, rate);
        EXPECT_NEAR(info->LengthSeconds(), 2.0, c.tolerance);

        auto decoded = DecodeAudioFile(path);
        ASSERT_TRUE(decoded) << decoded.ErrorMessage();
        EXPECT_NEAR(decoded->info.LengthSeconds(), 2.0, c.tolerance);
        // A frame holds one sample per channel. Two seconds of stereo WAV at 44100 Hz are 88200
        // frames and 176400 samples.
        EXPECT_EQ(decoded->samples.size(), size_t(decoded->info.frames * c.channels));
        // The tone, not silence or noise: the middle half holds the sine's level (0.5 / sqrt 2).
        const size_t n = decoded->samples.size();
        double sum = 0;
        // Skipping the first and last quarter keeps padding and coder edges out of the average.
        // The range holds n / 2 samples, hence the divisor below; the expected level is about
        // 0.354.
        for (size_t i = n / 4; i < 3 * n / 4; ++i)
            sum += double(decoded->samples[i]) * decoded->samples[i];
        EXPECT_NEAR(std::sqrt(sum / double(n / 2)), 0.5 / std::sqrt(2.0), 0.02);
    }
}

TEST(AudioFile, UnreadableFilesNameThePath) {
    test::TempFolder tmp;
    std::ofstream(tmp / "text.mp3") << "this is not a song";
    // Creating the stream and dropping it at once leaves a file of zero bytes.
    std::ofstream(tmp / "empty.ogg");
    // The last entry is the folder itself, a path that exists but is not a file to read.
    for (const std::string &path : {tmp / "missing.ogg", tmp / "text.mp3", tmp / "empty.ogg", tmp.Path()}) {
        SCOPED_TRACE(path);
        auto info = ReadAudioFileInfo(path);
        ASSERT_FALSE(info);
        EXPECT_NE(info.ErrorMessage().find("'" + path + "'"), std::string::npos) << info.ErrorMessage();
        EXPECT_FALSE(DecodeAudioFile(path));
    }
}

TEST(AudioFile, CancelledDecodeStops) {
    test::TempFolder tmp;
    ASSERT_TRUE(test::WriteSine(tmp / "a.ogg", {}));
    // Set before the decode starts, so the outcome does not depend on timing. The file is a valid
    // tone, which leaves the flag as the reason for the failure.
    std::atomic<bool> cancel{true};
    auto decoded = DecodeAudioFile(tmp / "a.ogg", &cancel);
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.ErrorMessage().find("cancelled"), std::string::npos);
}

} // namespace hr
