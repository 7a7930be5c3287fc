/*
 * Wraps libsndfile behind three entry points: header only, whole-file decode and on-demand stream.
 * Each one opens through the same helper, so a format with unusable numbers is refused before a
 * size is computed from it. The handle is closed by its owner on every path, whether that owner is
 * a local smart pointer or an AudioStream.
 */
#include "platform/services/AudioFile.h"

#include <memory>
#include <sndfile.h>

namespace hr {
namespace {

struct FileCloser {
    void operator()(SNDFILE *f) const { sf_close(f); }
};
using SoundFile = std::unique_ptr<SNDFILE, FileCloser>;

// A file of an hour at 192 kHz: anything larger is a broken header, not a song.
constexpr int64_t kMaxFrames = int64_t(3600) * 192000;
constexpr int kMaxChannels = 16;

Result<SoundFile> OpenFile(const std::string &path, AudioFileInfo &outInfo, const char *caller) {
    // libsndfile expects the info struct zeroed before opening for reading.
    SF_INFO info{};
    SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
    // With no handle to ask, sf_strerror(nullptr) gives the reason for the failed open.
    if (!file)
        return MakeError("{}: '{}': {}", caller, path, sf_strerror(nullptr));
    // These bounds keep later arithmetic sane: at most 691,200,000 frames times 16 channels, and
    // no division by a zero channel count. Zero frames is accepted.
    if (info.samplerate <= 0 || info.channels <= 0 || info.channels > kMaxChannels || info.frames < 0 ||
        info.frames > kMaxFrames)
        return MakeError("{}: '{}': unusable format ({} Hz, {} channels, {} frames)", caller, path, info.samplerate,
                         info.channels, static_cast<int64_t>(info.frames));
    outInfo = AudioFileInfo{info.samplerate, info.channels, info.frames};
    return file;
}

} // namespace

Result<AudioFileInfo> ReadAudioFileInfo(const std::string &path) {
    AudioFileInfo info;
    auto file = OpenFile(path, info, "ReadAudioFileInfo");
    if (!file)
        return file.GetError();
    return info;
}

Result<DecodedAudio> DecodeAudioFile(const std::string &path, const std::atomic<bool> *cancel) {
    DecodedAudio out;
    auto file = OpenFile(path, out.info, "DecodeAudioFile");
    if (!file)
        return file.GetError();
    constexpr sf_count_t kBlockFrames = 16384;
    const size_t channels = static_cast<size_t>(out.info.channels);
    out.samples.reserve(static_cast<size_t>(out.info.frames) * channels);
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * channels);
    for (;;) {
        // Relaxed order is enough because the flag carries no other data with it.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return MakeError("DecodeAudioFile: '{}': cancelled", path);
        sf_count_t got = sf_readf_float(file->get(), block.data(), kBlockFrames);
        if (got <= 0)
            break;
        // `got` counts frames, so it is scaled by channels: 100 stereo frames append 200 floats.
        out.samples.insert(out.samples.end(), block.begin(), block.begin() + got * static_cast<sf_count_t>(channels));
    }
    // A read of zero ends the loop for both end of file and failure; only the error state tells
    // them apart.
    if (sf_error(file->get()) != SF_ERR_NO_ERROR)
        return MakeError("DecodeAudioFile: '{}': {}", path, sf_strerror(file->get()));
    // The header's count can be an estimate (MP3); the decoded frames are the truth.
    out.info.frames = static_cast<int64_t>(out.samples.size() / channels);
    return out;
}

Result<std::unique_ptr<AudioStream>> AudioStream::Open(const std::string &path) {
    std::unique_ptr<AudioStream> stream(new AudioStream());
    auto file = OpenFile(path, stream->info_, "AudioStream");
    if (!file)
        return file.GetError();
    // Ownership passes to the stream here. On the earlier return file_ is still null, so the
    // destructor closes nothing.
    stream->file_ = file->release();
    return stream;
}

AudioStream::~AudioStream() {
    if (file_)
        sf_close(static_cast<SNDFILE *>(file_));
}

int64_t AudioStream::Read(float *out, int64_t frames) {
    if (frames <= 0)
        return 0;
    const sf_count_t got = sf_readf_float(static_cast<SNDFILE *>(file_), out, frames);
    return got > 0 ? static_cast<int64_t>(got) : 0;
}

bool AudioStream::SeekTo(int64_t frame) {
    return sf_seek(static_cast<SNDFILE *>(file_), frame, SEEK_SET) >= 0;
}

} // namespace hr
