/*
 * Keeps the state of a music clip without making any sound. Load takes the length from the file
 * and rewinds, Play and Stop switch playing_, and Advance moves the position on by the time it is
 * given. The speed and the simulated device rate scale that movement.
 */
#include "platform/services/HeadlessMusicSource.h"

#include "platform/engine/Log.h"
#include "platform/services/AudioFile.h"
#include "platform/services/MusicSource_detail.h"

#include <algorithm>
#include <cmath>

namespace hr {

void HeadlessMusicSource::Load(const std::string &path) {
    ready_ = false;
    loadError_.clear();
    auto info = ReadAudioFileInfo(path);
    if (!info) {
        loadError_ = info.ErrorMessage();
        Log::Warning("HeadlessMusicSource::Load: {}", loadError_);
        return; // the clip before stays
    }
    clipPath_ = path;
    hasClip_ = true;
    ready_ = true;
    playing_ = false;
    position_ = 0.0;
    length_ = info->LengthSeconds();
}

void HeadlessMusicSource::Play() { playing_ = hasClip_; }

void HeadlessMusicSource::Stop() {
    playing_ = false;
    position_ = 0.0;
}

void HeadlessMusicSource::Seek(double seconds) {
    // clamp would let NaN through into position_.
    if (std::isnan(seconds)) {
        Log::Warning("HeadlessMusicSource::Seek: not a number; the position stays {}", position_);
        return;
    }
    position_ = std::clamp(seconds, 0.0, length_);
}

void HeadlessMusicSource::SetSpeed(float speed) {
    speed_ = music_detail::ClampSetting(speed, speed_, kMaxSpeed, "Speed");
}

void HeadlessMusicSource::SetVolume(float volume) {
    volume_ = music_detail::ClampSetting(volume, volume_, 1.0f, "Volume");
}

void HeadlessMusicSource::Advance(double unscaledSeconds) {
    // Written as !(x > 0) so that NaN is turned away too.
    if (!playing_ || !(unscaledSeconds > 0.0))
        return;
    if (stalled_)
        return;
    position_ += unscaledSeconds * speed_ * deviceRate_;
    if (position_ < length_)
        return;
    if (loop_ && length_ > 0.0) {
        // fmod keeps the overshoot: 10.5 in a 10 s clip becomes 0.5.
        position_ = std::fmod(position_, length_);
    } else {
        playing_ = false;
        position_ = 0.0;
    }
}

} // namespace hr
