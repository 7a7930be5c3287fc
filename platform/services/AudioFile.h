#pragma once
// Reading sound files with libsndfile (Ogg Vorbis, Opus, MP3, FLAC, WAV, ...): the header alone,
// or every frame decoded to floats.

#include "platform/engine/Result.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hr {

struct AudioFileInfo {
    int sampleRate = 0; // frames per second
    int channels = 0;
    int64_t frames = 0;
    double LengthSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

struct DecodedAudio {
    AudioFileInfo info;
    std::vector<float> samples; // interleaved, info.channels per frame, -1 to 1
};

// Fails, naming the file and libsndfile's reason, when it is missing or not a sound it reads.
[[nodiscard]] Result<AudioFileInfo> ReadAudioFileInfo(const std::string &path);
// Decodes the whole file. `cancel`, when given, is checked between blocks: once it reads true
// the decode stops with an error.
[[nodiscard]] Result<DecodedAudio> DecodeAudioFile(const std::string &path, const std::atomic<bool> *cancel = nullptr);

// A file decoded a block at a time, for music played as it is decoded.
class AudioStream {
public:
    // Fails as ReadAudioFileInfo does.
    [[nodiscard]] static Result<std::unique_ptr<AudioStream>> Open(const std::string &path);
    ~AudioStream();
    AudioStream(const AudioStream &) = delete;
    AudioStream &operator=(const AudioStream &) = delete;

    const AudioFileInfo &Info() const { return info_; }
    // Decodes up to `frames` frames (info.channels floats each) into `out`; fewer at the end of
    // the file or on an error (0 then).
    int64_t Read(float *out, int64_t frames);
    // Moves the next frame read to `frame`; false when the file cannot seek there.
    bool SeekTo(int64_t frame);

private:
    AudioStream() = default;
    AudioFileInfo info_;
    void *file_ = nullptr; // SNDFILE
};

} // namespace hr
