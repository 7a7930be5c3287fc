#pragma once
// DesktopAudio: the SDL audio device. Its thread pulls the music (DecodedMusicSource, which then
// counts its position by what the device has taken) and mixes the interface sounds on top.
// Open() answers null, after one warning line that says why, where no device opens (a machine
// without sound, a build server, a session as root without a sound server): the game then plays
// on the silent clock.

#include <memory>
#include <string>

namespace hr {

class DecodedMusicSource;
class DesktopInterfaceSounds;

class DesktopAudio {
public:
    static constexpr int kPreferredRate = 48000;

    [[nodiscard]] static std::unique_ptr<DesktopAudio> Open(const std::string &assetsFolder);
    // Stops the device first, so its thread never sees the sources go.
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio &) = delete;
    DesktopAudio &operator=(const DesktopAudio &) = delete;

    DecodedMusicSource &music() { return *music_; }
    DesktopInterfaceSounds &sounds() { return *sounds_; }
    int OutputRate() const { return rate_; }

private:
    DesktopAudio() = default;
    static void Pull(void *self, unsigned char *stream, int bytes);

    unsigned device_ = 0;
    int rate_ = kPreferredRate;
    std::unique_ptr<DecodedMusicSource> music_;
    std::unique_ptr<DesktopInterfaceSounds> sounds_;
};

} // namespace hr
