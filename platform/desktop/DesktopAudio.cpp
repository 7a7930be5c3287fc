#include "platform/desktop/DesktopAudio.h"

#include "platform/desktop/DesktopInterfaceSounds.h"
#include "platform/engine/Log.h"
#include "platform/services/DecodedMusicSource.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace hr {
namespace {

// Keeps the sound libraries' own error lines (ALSA prints a dozen when the machine has no card)
// off the console while the device is looked for; the game says in one line what happened.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr &) = delete;
    QuietStderr &operator=(const QuietStderr &) = delete;

private:
    int saved_ = -1;
};

} // namespace

std::unique_ptr<DesktopAudio> DesktopAudio::Open(const std::string &assetsFolder) {
    int initialised = 0;
    {
        QuietStderr quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (initialised != 0) {
        Log::Warning("DesktopAudio: no sound ({}); the game plays silently on its own clock", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<DesktopAudio> audio(new DesktopAudio());
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024; // about 21 ms: short enough for taps to sound at once
    want.callback = &DesktopAudio::Pull;
    want.userdata = audio.get();
    SDL_AudioSpec got{};
    // The rate may differ (the sources resample to it); format and channels are converted by SDL.
    {
        QuietStderr quiet;
        audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (audio->device_ == 0) {
        Log::Warning("DesktopAudio: no sound device opens ({}); the game plays silently on its own clock",
                     SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio->rate_ = got.freq;
    audio->music_ =
        std::make_unique<DecodedMusicSource>(DecodedMusicDef{.outputRate = got.freq, .pulledByDevice = true});
    audio->sounds_ = std::make_unique<DesktopInterfaceSounds>(assetsFolder, got.freq);
    Log::Info("DesktopAudio: '{}' at {} Hz", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", got.freq);
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

DesktopAudio::~DesktopAudio() {
    if (device_) {
        SDL_CloseAudioDevice(device_); // waits for the callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void DesktopAudio::Pull(void *self, unsigned char *stream, int bytes) {
    auto *audio = static_cast<DesktopAudio *>(self);
    auto *out = reinterpret_cast<float *>(stream);
    const int frames = bytes / int(sizeof(float) * 2);
    audio->music_->ReadFrames(out, frames);
    audio->sounds_->MixInto(out, frames);
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace hr
