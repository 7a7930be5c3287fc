#pragma once
// The music player. Only the volume exists yet: it stays 0 while music is switched off in the
// profile. Playback, fades, seeking and tempo come with the music player.

#include <optional>
#include <string>

class SuperpoweredSDK {
public:
    static SuperpoweredSDK *Instance;

    // The player's song volume (1 unless a scene sets another) and the volume applied.
    float songVolume = 1;
    float volume = 1;

    SuperpoweredSDK();
    ~SuperpoweredSDK();
    SuperpoweredSDK(const SuperpoweredSDK &) = delete;
    SuperpoweredSDK &operator=(const SuperpoweredSDK &) = delete;

    void SetVolume(float value);
    [[nodiscard]] float GetVolume() const { return volume; }
    // Fades the music out over `seconds`; recorded until the player exists.
    void SmoothStop(float seconds);
    int smoothStopCalls = 0;
    // The device's SD-card folder: there is none on this platform.
    [[nodiscard]] static std::optional<std::string> AndroidSdCardPath() { return std::nullopt; }
};
