#include "platform/services/DecodedMusicSource.h"

#include "platform/engine/Log.h"
#include "platform/services/MusicSource_detail.h"

#include <SoundTouch.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace hr {
namespace {

constexpr int kFeedFrames = 4096;    // clip frames handed to SoundTouch at a time
constexpr int kAdvanceFrames = 4096; // frames pulled at a time by Advance
constexpr int64_t kRingFrames = 65536; // stereo frames decoded ahead: 1.4 s at 48 kHz, 512 kB
constexpr int64_t kDecodeFrames = 4096; // frames decoded at a time

DecodedMusicDef Checked(DecodedMusicDef def) {
    if (def.outputRate < 8000 || def.outputRate > 384000) {
        Log::Error("DecodedMusicSource: output rate {} Hz is outside 8000 to 384000; using 48000", def.outputRate);
        def.outputRate = 48000;
    }
    return def;
}

} // namespace

// An open file and the ring of stereo frames decoded from it: clip frames
// [ringStart, ringStart + ringCount) sit in the ring from index ringHead on.
class StreamedClip {
public:
    explicit StreamedClip(std::unique_ptr<AudioStream> stream)
        : info(stream->Info()), stream_(std::move(stream)),
          ring_(static_cast<size_t>(kRingFrames) * DecodedMusicSource::kOutputChannels),
          block_(static_cast<size_t>(kDecodeFrames) * static_cast<size_t>(info.channels)) {}

    const AudioFileInfo info;

    // The header's count, or where the file really ended if sooner.
    int64_t Frames() const { return std::min(info.frames, end_); }

    // Decodes one block into the ring if there is room; false when full or at the end.
    bool FeedAhead() {
        if (fileFrame_ >= Frames() || kRingFrames - ringCount_ < kDecodeFrames)
            return false;
        DecodeBlock();
        return true;
    }

    // Copies [from, from + count) as stereo into `out`, decoding what the ring lacks; the frames
    // before from + count leave the ring. Returns the frames copied.
    int64_t Copy(int64_t from, int64_t count, float *out) {
        if (from < ringStart_ || from > ringStart_ + ringCount_)
            Reposition(from);
        const int64_t skip = from - ringStart_;
        Drop(skip);
        int64_t copied = 0;
        while (copied < count) {
            if (ringCount_ == 0) {
                if (fileFrame_ >= Frames())
                    break;
                DecodeBlock();
                if (ringCount_ == 0)
                    break;
            }
            const int64_t n = std::min({count - copied, ringCount_, kRingFrames - ringHead_});
            std::memcpy(out + copied * 2, ring_.data() + ringHead_ * 2, static_cast<size_t>(n) * 2 * sizeof(float));
            Drop(n);
            copied += n;
        }
        return copied;
    }

private:
    void Drop(int64_t n) {
        ringHead_ = (ringHead_ + n) % kRingFrames;
        ringStart_ += n;
        ringCount_ -= n;
    }

    void Reposition(int64_t frame) {
        ringStart_ = frame;
        ringHead_ = 0;
        ringCount_ = 0;
        fileFrame_ = frame;
        if (!stream_->SeekTo(frame)) {
            Log::Warning("DecodedMusicSource: the file cannot seek to frame {}; it ends there", frame);
            end_ = std::min(end_, frame);
        }
    }

    void DecodeBlock() {
        const int64_t want = std::min({kDecodeFrames, kRingFrames - ringCount_, Frames() - fileFrame_});
        const int64_t got = want > 0 ? stream_->Read(block_.data(), want) : 0;
        if (got <= 0) {
            end_ = fileFrame_; // the header promised more than the file holds
            return;
        }
        const int channels = info.channels;
        int64_t at = (ringHead_ + ringCount_) % kRingFrames;
        const float *in = block_.data();
        for (int64_t i = 0; i < got; ++i, in += channels) {
            // Mono plays on both sides; beyond two channels, the first two are the front pair.
            ring_[static_cast<size_t>(at) * 2] = in[0];
            ring_[static_cast<size_t>(at) * 2 + 1] = channels > 1 ? in[1] : in[0];
            at = at + 1 == kRingFrames ? 0 : at + 1;
        }
        ringCount_ += got;
        fileFrame_ += got;
    }

    std::unique_ptr<AudioStream> stream_;
    std::vector<float> ring_;
    std::vector<float> block_;
    int64_t ringStart_ = 0;
    int64_t ringHead_ = 0;
    int64_t ringCount_ = 0;
    int64_t fileFrame_ = 0; // the next frame the file hands out
    int64_t end_ = std::numeric_limits<int64_t>::max();
};

DecodedMusicSource::DecodedMusicSource(DecodedMusicDef def) : def_(Checked(def)) {}

DecodedMusicSource::~DecodedMusicSource() {
    {
        std::lock_guard lock(mutex_);
        cancelLoad_ = true;
    }
    feedWanted_.notify_all();
    if (loader_.joinable())
        loader_.join();
}

void DecodedMusicSource::Load(const std::string &path) {
    // One load at a time: a newer request stops the older one (and its feeding).
    {
        std::lock_guard lock(mutex_);
        cancelLoad_ = true;
    }
    feedWanted_.notify_all();
    if (loader_.joinable())
        loader_.join();
    cancelLoad_ = false;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        ready_ = false;
        loadError_.clear();
        loading_ = true;
        generation = ++loadGeneration_;
    }
    loader_ = std::thread([this, path, generation] {
        auto stream = AudioStream::Open(path);
        std::unique_ptr<StreamedClip> clip;
        if (stream) {
            clip = std::make_unique<StreamedClip>(std::move(stream).Value());
            clip->FeedAhead(); // the first frames are there before the clip is ready
        }
        {
            std::lock_guard lock(mutex_);
            if (generation == loadGeneration_ && !cancelLoad_) {
                if (clip) {
                    InstallClip(std::move(clip));
                    ready_ = true;
                } else {
                    loadError_ = stream.ErrorMessage();
                    Log::Warning("DecodedMusicSource::Load: {}", loadError_);
                }
            }
            loading_ = false;
        }
        loadDone_.notify_all();
        Feed(); // a failed load feeds the clip from before
    });
}

void DecodedMusicSource::Feed() {
    std::unique_lock lock(mutex_);
    while (!cancelLoad_) {
        if (clip_ && clip_->FeedAhead()) {
            // Let a waiting read in between blocks.
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
            continue;
        }
        feedWanted_.wait(lock);
    }
}

int64_t DecodedMusicSource::TotalFrames() const { return clip_->Frames(); }

bool DecodedMusicSource::WaitForLoad(double maxSeconds) {
    std::unique_lock lock(mutex_);
    return loadDone_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, maxSeconds)),
                              [this] { return !loading_; });
}

bool DecodedMusicSource::IsReady() const {
    std::lock_guard lock(mutex_);
    return ready_;
}

bool DecodedMusicSource::LoadFailed() const {
    std::lock_guard lock(mutex_);
    return !loadError_.empty();
}

std::string DecodedMusicSource::LoadError() const {
    std::lock_guard lock(mutex_);
    return loadError_;
}

void DecodedMusicSource::InstallClip(std::unique_ptr<StreamedClip> clip) {
    clip_ = std::move(clip);
    playing_ = false;
    playhead_ = 0.0;
    lastClock_ = 0.0;
    feedFrame_ = 0;
    pendingSeconds_ = 0.0;
    ResetPipeline();
}

void DecodedMusicSource::Play() {
    std::lock_guard lock(mutex_);
    playing_ = clip_ != nullptr;
}

void DecodedMusicSource::Pause() {
    std::lock_guard lock(mutex_);
    playing_ = false;
}

void DecodedMusicSource::Stop() {
    std::lock_guard lock(mutex_);
    playing_ = false;
    playhead_ = 0.0;
    lastClock_ = 0.0;
    feedFrame_ = 0;
    ResetPipeline();
}

void DecodedMusicSource::Seek(double seconds) {
    std::lock_guard lock(mutex_);
    if (!clip_)
        return;
    if (std::isnan(seconds)) {
        Log::Warning("DecodedMusicSource::Seek: not a number; the position stays {}",
                     playhead_ / clip_->info.sampleRate);
        return;
    }
    playhead_ = std::clamp(seconds * clip_->info.sampleRate, 0.0, double(clip_->info.frames));
    lastClock_ = 0.0;
    pulled_ = false; // the device has not pulled from here yet
    feedFrame_ = static_cast<int64_t>(playhead_);
    ResetPipeline();
}

void DecodedMusicSource::SetSpeed(float speed) {
    std::lock_guard lock(mutex_);
    speed_ = music_detail::ClampSetting(speed, speed_, kMaxSpeed, "Speed");
    if (pipelineActive_ && speed_ > 0.0f)
        stretch_->setTempo(speed_);
}

float DecodedMusicSource::Speed() const {
    std::lock_guard lock(mutex_);
    return speed_;
}

void DecodedMusicSource::SetVolume(float volume) {
    std::lock_guard lock(mutex_);
    volume_ = music_detail::ClampSetting(volume, volume_, 1.0f, "Volume");
}

float DecodedMusicSource::Volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void DecodedMusicSource::SetLoop(bool loop) {
    std::lock_guard lock(mutex_);
    loop_ = loop;
}

double DecodedMusicSource::PositionSeconds() const {
    std::lock_guard lock(mutex_);
    if (!clip_)
        return 0.0;
    return std::min(playhead_, double(clip_->info.frames)) / clip_->info.sampleRate;
}

double DecodedMusicSource::ClockSeconds() const {
    std::lock_guard lock(mutex_);
    if (!clip_)
        return 0.0;
    const double position = std::min(playhead_, double(clip_->info.frames)) / clip_->info.sampleRate;
    if (!def_.pulledByDevice || !playing_ || !pulled_)
        return position;
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - pullAt_).count();
    const double carried = std::clamp(since, 0.0, 2.0 * pullBufferSeconds_);
    double heard = pullSongSeconds_ + (carried - pullBufferSeconds_) * speed_;
    heard = std::clamp(heard, 0.0, position);
    lastClock_ = std::max(lastClock_, heard);
    return lastClock_;
}

double DecodedMusicSource::LengthSeconds() const {
    std::lock_guard lock(mutex_);
    return clip_ ? clip_->info.LengthSeconds() : 0.0;
}

bool DecodedMusicSource::IsPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

void DecodedMusicSource::Advance(double unscaledSeconds) {
    if (def_.pulledByDevice)
        return;
    int64_t frames;
    {
        std::lock_guard lock(mutex_);
        if (!playing_ || !(unscaledSeconds > 0.0)) {
            pendingSeconds_ = 0.0;
            return;
        }
        // Whole frames only; the remainder waits for the next frame, so no time is lost.
        pendingSeconds_ += unscaledSeconds;
        frames = static_cast<int64_t>(pendingSeconds_ * def_.outputRate);
        pendingSeconds_ -= double(frames) / def_.outputRate;
    }
    advanceBuffer_.resize(static_cast<size_t>(kAdvanceFrames) * kOutputChannels);
    for (int64_t left = frames; left > 0;) {
        int n = static_cast<int>(std::min<int64_t>(left, kAdvanceFrames));
        ReadFrames(advanceBuffer_.data(), n);
        left -= n;
    }
}

bool DecodedMusicSource::Direct() const { return speed_ == 1.0f && clip_->info.sampleRate == def_.outputRate; }

double DecodedMusicSource::Ratio() const { return double(speed_) * clip_->info.sampleRate / def_.outputRate; }

void DecodedMusicSource::ResetPipeline() {
    if (stretch_)
        stretch_->clear();
    pipelineActive_ = false;
    flushed_ = false;
}

void DecodedMusicSource::ConfigurePipeline() {
    if (!stretch_)
        stretch_ = std::make_unique<soundtouch::SoundTouch>();
    stretch_->setChannels(kOutputChannels);
    stretch_->setSampleRate(static_cast<unsigned>(clip_->info.sampleRate));
    // Rate resamples the clip to the output rate; tempo alone changes the speed, not the pitch.
    stretch_->setRate(double(clip_->info.sampleRate) / def_.outputRate);
    stretch_->setTempo(speed_);
    stretch_->clear();
    feedFrame_ = static_cast<int64_t>(playhead_);
    pipelineActive_ = true;
    flushed_ = false;
}

int64_t DecodedMusicSource::CopyStereo(int64_t from, int64_t count, float *out) {
    return clip_->Copy(from, count, out);
}

void DecodedMusicSource::ReachEnd() {
    playing_ = false;
    playhead_ = 0.0;
    feedFrame_ = 0;
    ResetPipeline();
}

int DecodedMusicSource::ReadDirect(float *out, int frames) {
    if (pipelineActive_) {
        ResetPipeline();
        feedFrame_ = static_cast<int64_t>(playhead_);
    }
    int64_t total = TotalFrames();
    const int n = static_cast<int>(CopyStereo(feedFrame_, std::clamp<int64_t>(total - feedFrame_, 0, frames), out));
    feedFrame_ += n;
    total = TotalFrames();
    playhead_ = double(feedFrame_);
    if (feedFrame_ >= total) {
        if (loop_) {
            feedFrame_ = 0;
            playhead_ = 0.0;
        } else {
            ReachEnd();
        }
    }
    return n;
}

int DecodedMusicSource::ReadStretched(float *out, int frames) {
    if (!pipelineActive_)
        ConfigurePipeline();
    for (;;) {
        const int64_t total = TotalFrames();
        unsigned got = stretch_->receiveSamples(out, static_cast<unsigned>(frames));
        if (got > 0) {
            playhead_ += got * Ratio();
            if (loop_ && total > 0 && playhead_ >= double(total))
                playhead_ = std::fmod(playhead_, double(total));
            return static_cast<int>(got);
        }
        if (feedFrame_ < total) {
            const int n = static_cast<int>(std::min<int64_t>(total - feedFrame_, kFeedFrames));
            scratch_.resize(static_cast<size_t>(n) * kOutputChannels);
            const int64_t got = CopyStereo(feedFrame_, n, scratch_.data());
            stretch_->putSamples(scratch_.data(), static_cast<unsigned>(got));
            feedFrame_ += got;
            if (loop_ && feedFrame_ >= total)
                feedFrame_ = 0; // a looping clip is fed on without a break
        } else if (!flushed_) {
            stretch_->flush(); // pushes the last frames still inside the stretcher out
            flushed_ = true;
        } else {
            ReachEnd();
            return 0;
        }
    }
}

void DecodedMusicSource::ReadFrames(float *out, int frames) {
    if (frames <= 0)
        return;
    std::lock_guard lock(mutex_);
    if (clip_ && def_.pulledByDevice) {
        pullSongSeconds_ = std::min(playhead_, double(clip_->info.frames)) / clip_->info.sampleRate;
        pullAt_ = std::chrono::steady_clock::now();
        pullBufferSeconds_ = double(frames) / def_.outputRate;
        pulled_ = playing_;
    }
    int written = 0;
    if (clip_ && speed_ > 0.0f) {
        while (written < frames && playing_) {
            float *at = out + static_cast<size_t>(written) * kOutputChannels;
            int n = Direct() ? ReadDirect(at, frames - written) : ReadStretched(at, frames - written);
            if (n == 0)
                break;
            written += n;
        }
    }
    const size_t heard = static_cast<size_t>(written) * kOutputChannels;
    for (size_t i = 0; i < heard; ++i)
        out[i] *= volume_;
    std::fill(out + heard, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
    if (written > 0)
        feedWanted_.notify_one();
}

} // namespace hr
