/*
 * Plays a fully decoded clip by copying it straight out, or by passing it through SoundTouch when
 * speed or sample rate differs. Load decodes on its own thread and installs the clip under the
 * mutex; Play must come after that. ReadFrames then pulls output, called by a device or by
 * Advance. Two positions are kept: feedFrame_ is the next clip frame to take, while playhead_ is
 * what has been handed out, and the two drift apart while SoundTouch holds frames. The private
 * helpers expect the mutex to be held already.
 */
#include "platform/services/DecodedMusicSource.h"

#include "platform/engine/Log.h"
#include "platform/services/MusicSource_detail.h"

#include <SoundTouch.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace hr {
namespace {

constexpr int kFeedFrames = 4096;    // clip frames handed to SoundTouch at a time
constexpr int kAdvanceFrames = 4096; // frames pulled at a time by Advance

// Runs while def_ is being initialised, because def_ is const afterwards. The rate is used as a
// divisor throughout, so it must not be zero.
DecodedMusicDef Checked(DecodedMusicDef def) {
    if (def.outputRate < 8000 || def.outputRate > 384000) {
        Log::Error("DecodedMusicSource: output rate {} Hz is outside 8000 to 384000; using 48000", def.outputRate);
        def.outputRate = 48000;
    }
    return def;
}

} // namespace

DecodedMusicSource::DecodedMusicSource(DecodedMusicDef def) : def_(Checked(def)) {}

DecodedMusicSource::~DecodedMusicSource() {
    // The thread uses this object, so it must have finished before the members go away.
    cancelLoad_ = true;
    if (loader_.joinable())
        loader_.join();
}

void DecodedMusicSource::Load(const std::string &path) {
    // One load at a time: a newer request cancels the older one, which stops between blocks.
    cancelLoad_ = true;
    // The join blocks the caller until the old decode notices the flag. It is also required
    // because assigning to a joinable std::thread ends the program.
    if (loader_.joinable())
        loader_.join();
    // Lowered only after the join; any earlier and the old decode could miss its cancellation.
    cancelLoad_ = false;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        // Only the state flags change here. The previous clip stays installed, and may go on
        // playing, until the new one replaces it.
        ready_ = false;
        loadError_.clear();
        loading_ = true;
        generation = ++loadGeneration_;
    }
    loader_ = std::thread([this, path, generation] {
        // Decoding runs without the lock, so playback and the other calls are not held up by it.
        auto decoded = DecodeAudioFile(path, &cancelLoad_);
        std::lock_guard lock(mutex_);
        if (generation == loadGeneration_) {
            if (decoded) {
                InstallClip(std::make_unique<DecodedAudio>(std::move(decoded).Value()));
                ready_ = true;
            } else if (!cancelLoad_) {
                // Reached only by a genuine failure: a cancelled load leaves the error empty, so
                // LoadFailed stays false.
                loadError_ = decoded.ErrorMessage();
                Log::Warning("DecodedMusicSource::Load: {}", loadError_);
            }
        }
        loading_ = false;
        loadDone_.notify_all();
    });
}

bool DecodedMusicSource::WaitForLoad(double maxSeconds) {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wake-ups and returns true at once when no load was
    // started.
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

// Rewinds and stops, so a new clip stays silent until Play. Speed, volume and looping carry over
// from the previous clip.
void DecodedMusicSource::InstallClip(std::unique_ptr<DecodedAudio> clip) {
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
    // Play without a clip does nothing and is not remembered for when the load ends.
    playing_ = clip_ != nullptr;
}

void DecodedMusicSource::Pause() {
    std::lock_guard lock(mutex_);
    // The position and the frames inside SoundTouch are kept, so Play resumes where the sound left
    // off.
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
    // Clamping would let NaN through, and converting it to a frame number is undefined.
    if (std::isnan(seconds)) {
        Log::Warning("DecodedMusicSource::Seek: not a number; the position stays {}",
                     playhead_ / clip_->info.sampleRate);
        return;
    }
    // Seconds become clip frames: 1.5 s at 44100 Hz is frame 66150. The end itself is a valid
    // target.
    playhead_ = std::clamp(seconds * clip_->info.sampleRate, 0.0, double(clip_->info.frames));
    lastClock_ = 0.0;
    pulled_ = false; // the device has not pulled from here yet
    feedFrame_ = static_cast<int64_t>(playhead_);
    // Drops frames stretched from the old position, which would otherwise be heard after the seek.
    ResetPipeline();
}

void DecodedMusicSource::SetSpeed(float speed) {
    std::lock_guard lock(mutex_);
    speed_ = music_detail::ClampSetting(speed, speed_, kMaxSpeed, "Speed");
    // Speed 0 is not passed on, since ReadFrames outputs silence then without touching SoundTouch.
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
    // With a 0.02 s buffer pulled at song time 10 s and speed 1.5, a call 0.03 s later gives 10 +
    // (0.03 - 0.02) * 1.5 = 10.015 s.
    const double carried = std::clamp(since, 0.0, 2.0 * pullBufferSeconds_);
    double heard = pullSongSeconds_ + (carried - pullBufferSeconds_) * speed_;
    // The estimate may not run past the frames already handed out.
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
        // Written as a negated comparison so that NaN is turned away along with zero and negative
        // times.
        if (!playing_ || !(unscaledSeconds > 0.0)) {
            pendingSeconds_ = 0.0;
            return;
        }
        // Whole frames only; the remainder waits for the next frame, so no time is lost.
        pendingSeconds_ += unscaledSeconds;
        // At 48000 Hz, 0.0167 s is 801.6 frames: 801 are pulled now and the 0.6 is carried over.
        // The lock ends with this block because ReadFrames takes the same non-recursive mutex.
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

// A 44100 Hz clip at speed 1.5 on a 48000 Hz output moves 1.378125 clip frames per output frame.
double DecodedMusicSource::Ratio() const { return double(speed_) * clip_->info.sampleRate / def_.outputRate; }

// Keeps the SoundTouch object for reuse but marks it inactive, so the next stretched read
// configures it afresh from playhead_.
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
    // SoundTouch was just emptied, so feeding restarts from the position last handed out.
    feedFrame_ = static_cast<int64_t>(playhead_);
    pipelineActive_ = true;
    flushed_ = false;
}

void DecodedMusicSource::CopyStereo(int64_t from, int64_t count, float *out) const {
    const int channels = clip_->info.channels;
    // Samples are interleaved: frame 100 of a stereo clip starts at sample 200. The caller keeps
    // the range inside the clip.
    const float *in = clip_->samples.data() + from * channels;
    for (int64_t i = 0; i < count; ++i, in += channels) {
        // Mono plays on both sides; beyond two channels, the first two are the front pair.
        out[2 * i] = in[0];
        out[2 * i + 1] = channels > 1 ? in[1] : in[0];
    }
}

// Rewinds as well as stopping, so the next Play starts the song over.
void DecodedMusicSource::ReachEnd() {
    playing_ = false;
    playhead_ = 0.0;
    feedFrame_ = 0;
    ResetPipeline();
}

int DecodedMusicSource::ReadDirect(float *out, int frames) {
    // Coming from the stretched path, feedFrame_ is ahead by what SoundTouch still held. Going
    // back to playhead_ avoids skipping that music.
    if (pipelineActive_) {
        ResetPipeline();
        feedFrame_ = static_cast<int64_t>(playhead_);
    }
    const int64_t total = clip_->info.frames;
    // Stops at the clip's end: with 100 frames left and 256 asked for, it returns 100, and
    // ReadFrames calls again for the rest if the clip loops.
    const int n = static_cast<int>(std::clamp<int64_t>(total - feedFrame_, 0, frames));
    CopyStereo(feedFrame_, n, out);
    feedFrame_ += n;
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

// Each turn first tries to take finished output and, only when there is none, feeds another block,
// then flushes once, then ends the song. Feeding may yield nothing for a while, hence the loop.
int DecodedMusicSource::ReadStretched(float *out, int frames) {
    if (!pipelineActive_)
        ConfigurePipeline();
    const int64_t total = clip_->info.frames;
    for (;;) {
        unsigned got = stretch_->receiveSamples(out, static_cast<unsigned>(frames));
        if (got > 0) {
            // Counts output handed out, not input fed: 480 frames at a ratio of 1.378125 move the
            // playhead 661.5 clip frames.
            playhead_ += got * Ratio();
            if (loop_ && total > 0 && playhead_ >= double(total))
                playhead_ = std::fmod(playhead_, double(total));
            return static_cast<int>(got);
        }
        if (feedFrame_ < total) {
            const int n = static_cast<int>(std::min<int64_t>(total - feedFrame_, kFeedFrames));
            scratch_.resize(static_cast<size_t>(n) * kOutputChannels);
            CopyStereo(feedFrame_, n, scratch_.data());
            stretch_->putSamples(scratch_.data(), static_cast<unsigned>(n));
            feedFrame_ += n;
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
        // Recorded before any frame is taken, so it is the song time at the start of this buffer.
        pullSongSeconds_ = std::min(playhead_, double(clip_->info.frames)) / clip_->info.sampleRate;
        pullAt_ = std::chrono::steady_clock::now();
        pullBufferSeconds_ = double(frames) / def_.outputRate;
        // A pull that finds the music paused does not set the clock running.
        pulled_ = playing_;
    }
    int written = 0;
    if (clip_ && speed_ > 0.0f) {
        // A reader may return fewer frames than asked, at a loop point for example, so it is
        // called until the buffer is full or playback ends.
        while (written < frames && playing_) {
            float *at = out + static_cast<size_t>(written) * kOutputChannels;
            int n = Direct() ? ReadDirect(at, frames - written) : ReadStretched(at, frames - written);
            // Prevents an endless loop when a reader has nothing to give yet playing_ stays true,
            // as with a looping clip of zero frames.
            if (n == 0)
                break;
            written += n;
        }
    }
    const size_t heard = static_cast<size_t>(written) * kOutputChannels;
    for (size_t i = 0; i < heard; ++i)
        out[i] *= volume_;
    // Every float not written above becomes silence, so the caller never gets leftover buffer
    // contents.
    std::fill(out + heard, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
}

} // namespace hr
