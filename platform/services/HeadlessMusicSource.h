#pragma once
// The music source of the headless back end: silent, with the clip's true length read from the
// file's header, and a position that moves by Advance() with unscaled time and the speed, as a
// real device's would while the game's time scale is 0. Load finishes at once.

#include "platform/services/MusicSource.h"

#include <string>

namespace hr {

class HeadlessMusicSource final : public MusicSource {
public:
    void Load(const std::string &path) override;
    bool IsReady() const override { return ready_; }
    bool LoadFailed() const override { return !loadError_.empty(); }
    std::string LoadError() const override { return loadError_; }

    void Play() override;
    void Pause() override { playing_ = false; }
    void Stop() override;
    void Seek(double seconds) override;
    void SetSpeed(float speed) override;
    float Speed() const override { return speed_; }
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }
    void SetLoop(bool loop) override { loop_ = loop; }

    double PositionSeconds() const override { return position_; }
    double LengthSeconds() const override { return length_; }
    bool IsPlaying() const override { return playing_; }
    void Advance(double unscaledSeconds) override;

    // The file of the clip in the source (empty with none).
    const std::string &ClipPath() const { return clipPath_; }

    // For tests of keeping time with the music: a device whose clock runs `rate` times real
    // time (1.005: half a percent fast), and a device that has stopped pulling.
    void SetDeviceRate(double rate) { deviceRate_ = rate; }
    void SetStalled(bool stalled) { stalled_ = stalled; }

private:
    std::string clipPath_;
    std::string loadError_;
    bool hasClip_ = false;
    bool ready_ = false;
    bool playing_ = false;
    bool loop_ = false;
    float speed_ = 1.0f;
    float volume_ = 1.0f;
    double position_ = 0.0;
    double length_ = 0.0;
    double deviceRate_ = 1.0;
    bool stalled_ = false;
};

} // namespace hr
