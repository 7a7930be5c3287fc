/*
 * Turns named clips into stereo buffers at the device's rate and adds the sounding ones to the
 * device's output. Play gets its clip through Find, which loads it on the first request, and
 * appends a voice that shares the buffer; MixInto moves each voice forward and drops it once its
 * frames run out. Lookup and decoding finish before the mutex is taken, so a slow load does not
 * hold up the mixing. The clip cache has no lock of its own, so calls to Play must stay on one
 * thread.
 */
#include "platform/desktop/DesktopInterfaceSounds.h"

#include "platform/engine/Log.h"
#include "platform/services/AudioFile.h"
#include "platform/services/Files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace hr {
namespace {

constexpr const char *kEndings[] = {".mp3", ".ogg", ".wav"};

// Linear resampling to `rate`, as stereo (a mono clip plays on both sides; channels past the
// second are left out).
std::vector<float> ToStereo(const DecodedAudio &audio, int rate) {
    const int channels = std::max(1, audio.info.channels);
    const size_t frames = audio.samples.size() / size_t(channels);
    if (frames == 0 || audio.info.sampleRate <= 0)
        return {};
    // Source frames per output frame: a 22050 Hz clip on a 44100 Hz device gives 0.5, so 100
    // frames become 200.
    const double step = double(audio.info.sampleRate) / double(rate);
    const size_t outFrames = size_t(double(frames) / step);
    std::vector<float> out(outFrames * 2);
    auto sample = [&](size_t frame, int channel) {
        // Both indexes are clamped: the blend's `f + 1` may pass the last frame and then repeats
        // it, and channel 1 of a mono clip reads channel 0.
        return audio.samples[std::min(frame, frames - 1) * size_t(channels) + size_t(std::min(channel, channels - 1))];
    };
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = double(i) * step;
        const auto f = size_t(at);
        const float t = float(at - double(f));
        for (int c = 0; c < 2; ++c)
            out[i * 2 + size_t(c)] = sample(f, c) * (1 - t) + sample(f + 1, c) * t;
    }
    return out;
}

} // namespace

DesktopInterfaceSounds::DesktopInterfaceSounds(std::string assetsFolder, int outputRate)
    : assetsFolder_(std::move(assetsFolder)), outputRate_(outputRate) {}

std::shared_ptr<const DesktopInterfaceSounds::Clip> DesktopInterfaceSounds::Find(std::string_view name) {
    // A null entry is a hit too, so a name that failed is neither searched for nor logged again.
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second;
    std::shared_ptr<const Clip> clip;
    if (!Files::IsPlainFileName(name)) {
        Log::Warning("DesktopInterfaceSounds::Play: '{}' is not a plain clip name; nothing plays", name);
    } else {
        std::string path;
        for (const char *ending : kEndings) {
            const std::string candidate = assetsFolder_ + "/Sounds/" + std::string(name) + ending;
            std::error_code ec;
            if (std::filesystem::exists(candidate, ec)) {
                path = candidate;
                break;
            }
        }
        if (path.empty()) {
            Log::Warning("DesktopInterfaceSounds::Play: no clip 'Sounds/{}' in '{}'; nothing plays", name,
                         assetsFolder_);
        } else if (Result<DecodedAudio> audio = DecodeAudioFile(path); !audio) {
            Log::Warning("DesktopInterfaceSounds::Play: {}", audio.ErrorMessage());
        } else {
            clip = std::make_shared<const Clip>(Clip{ToStereo(*audio, outputRate_)});
        }
    }
    clips_.emplace(std::string(name), clip);
    return clip;
}

void DesktopInterfaceSounds::Play(std::string_view name, float volume) {
    std::shared_ptr<const Clip> clip = Find(name);
    // A NaN would come through clamp unchanged and slip past the `gain <= 0` test, so non-finite
    // volumes become 0 first.
    const float gain = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (!clip || clip->stereo.empty() || gain <= 0)
        return;
    std::lock_guard lock(mutex_);
    // Voices are appended and erase_if keeps their order, so the front one is the oldest.
    if (voices_.size() >= kMaxVoices)
        voices_.erase(voices_.begin());
    voices_.push_back(Voice{std::move(clip), 0, gain});
}

void DesktopInterfaceSounds::MixInto(float *out, int frames) {
    std::lock_guard lock(mutex_);
    for (Voice &v : voices_) {
        const std::vector<float> &s = v.clip->stereo;
        // `v.frame` never passes the clip's length, because `n` is capped by what is left;
        // otherwise this unsigned subtraction would wrap.
        const size_t available = s.size() / 2 - v.frame;
        const size_t n = std::min(available, size_t(std::max(0, frames)));
        for (size_t i = 0; i < n; ++i) {
            // Adds to what `out` holds, so the caller must have filled or cleared it beforehand.
            out[i * 2] += s[(v.frame + i) * 2] * v.volume;
            out[i * 2 + 1] += s[(v.frame + i) * 2 + 1] * v.volume;
        }
        v.frame += n;
    }
    std::erase_if(voices_, [](const Voice &v) { return v.frame * 2 >= v.clip->stereo.size(); });
}

int DesktopInterfaceSounds::PlayingCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

} // namespace hr
