#pragma once
// The music source that makes sound: the file is decoded whole by libsndfile on a loading thread,
// and ReadFrames hands out stereo frames at a fixed output rate for an audio device to play.
// A speed other than 1 (or a clip rate other than the output rate) goes through SoundTouch, which
// changes the tempo without changing the pitch.
//
// Threads: ReadFrames may be called from the audio device's thread while the engine thread
// calls everything else; one mutex guards the state. The loading thread only decodes, then
// hands its clip over under the same mutex.
//
// Without a device (pulledByDevice false), Advance pulls the frames that the unscaled time
// would have played and drops them, so the position moves exactly as it would with sound.
//
// Memory: a decoded clip takes 4 bytes per sample (a 3-minute stereo song at 44.1 kHz: 64 MB).

#include "platform/services/AudioFile.h"
#include "platform/services/MusicSource.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace hr {

struct DecodedMusicDef {
    int outputRate = 48000;      // frames per second handed out by ReadFrames
    bool pulledByDevice = false; // false: Advance pulls (and drops) the frames itself
};

class DecodedMusicSource final : public MusicSource {
public:
    static constexpr int kOutputChannels = 2; // ReadFrames writes L, R, L, R, ...

    explicit DecodedMusicSource(DecodedMusicDef def = {});
    // Stops a running load (it is cancelled between decoded blocks) and waits for its thread.
    ~DecodedMusicSource() override;
    DecodedMusicSource(const DecodedMusicSource &) = delete;
    DecodedMusicSource &operator=(const DecodedMusicSource &) = delete;

    void Load(const std::string &path) override;
    bool IsReady() const override;
    bool LoadFailed() const override;
    std::string LoadError() const override;

    void Play() override;
    void Pause() override;
    void Stop() override;
    void Seek(double seconds) override;
    void SetSpeed(float speed) override;
    float Speed() const override;
    void SetVolume(float volume) override;
    float Volume() const override;
    void SetLoop(bool loop) override;

    double PositionSeconds() const override;
    // Pulled by a device: the position at the start of the last pull, carried on by the real time
    // since (at most two buffers' worth, for a device that stalls), less one buffer, the least the
    // device holds before it is heard; never below what it gave since the last seek.
    double ClockSeconds() const override;
    double LengthSeconds() const override;
    bool IsPlaying() const override;
    void Advance(double unscaledSeconds) override;

    // Writes `frames` stereo frames to `out` (2 * frames floats): the music at the current
    // position, speed and volume, or silence when paused, at the end, or with no clip.
    void ReadFrames(float *out, int frames);
    int OutputRate() const { return def_.outputRate; }

    // Waits up to `maxSeconds` of real time for a running load to end (tests, and a caller that
    // must have the clip now). True when no load is running on return.
    bool WaitForLoad(double maxSeconds);

private:
    // Everything below is guarded by mutex_.
    void InstallClip(std::unique_ptr<DecodedAudio> clip);
    void ResetPipeline();
    void ConfigurePipeline();
    // Copies clip frames [from, from + count) as stereo into `out`.
    void CopyStereo(int64_t from, int64_t count, float *out) const;
    // Fills frames through the direct copy (speed 1, same rate); returns the frames written.
    int ReadDirect(float *out, int frames);
    // Fills frames through SoundTouch; returns the frames written.
    int ReadStretched(float *out, int frames);
    void ReachEnd();
    // Clip frames moved per output frame.
    double Ratio() const;
    bool Direct() const;

    const DecodedMusicDef def_;
    mutable std::mutex mutex_;
    std::unique_ptr<DecodedAudio> clip_;
    std::unique_ptr<soundtouch::SoundTouch> stretch_;
    bool pipelineActive_ = false;
    bool flushed_ = false;
    bool playing_ = false;
    bool loop_ = false;
    bool ready_ = false;
    std::string loadError_;
    float speed_ = 1.0f;
    float volume_ = 1.0f;
    int64_t feedFrame_ = 0; // next clip frame to copy or feed
    double playhead_ = 0.0; // clip frames heard so far
    std::vector<float> scratch_;
    double pendingSeconds_ = 0.0; // Advance's time not yet pulled as whole frames
    std::vector<float> advanceBuffer_; // the frames Advance drops (the engine thread's only)

    // The device's last pull, for ClockSeconds: the song time at its start, when it came and how
    // long a buffer it asked for.
    double pullSongSeconds_ = 0.0;
    std::chrono::steady_clock::time_point pullAt_{};
    double pullBufferSeconds_ = 0.0;
    bool pulled_ = false;
    mutable double lastClock_ = 0.0; // the smooth clock never goes back until a seek resets it

    // The loading thread and how to stop it.
    std::thread loader_;
    std::atomic<bool> cancelLoad_{false};
    bool loading_ = false; // guarded by mutex_, signalled by loadDone_
    std::condition_variable loadDone_;
    uint64_t loadGeneration_ = 0; // guarded by mutex_: a late clip of an older Load is dropped
};

} // namespace hr
