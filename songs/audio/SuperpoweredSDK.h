#pragma once
// The music player. Only the state the run reads and sets exists yet: the volume (0 while music
// is switched off in the profile), playing or not, the position and the tempo; fades take effect
// at once and the position does not advance by itself. Loading and the audio device come with
// the music player.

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

    bool isPlaying = false;
    double position = 0; // seconds of song time
    float speed = 1;

    void SetVolume(float value);
    // Starts playback with the volume faded up to songVolume over `seconds`.
    void SmoothPlay(float seconds);
    // Seconds of song time; SetPosition also pauses (andStop) or plays.
    [[nodiscard]] double GetPosition() const { return position; }
    void SetPosition(double seconds, bool andStop);
    // Tempo, at most 3.
    void SetSpeed(float value);
    [[nodiscard]] bool IsPlaying() const { return isPlaying; }
    [[nodiscard]] float GetVolume() const { return volume; }
    // Fades the music out over `seconds`, then rewinds to 0 and plays on silently.
    void SmoothStop(float seconds);
    int smoothStopCalls = 0;
    // The device's SD-card folder: there is none on this platform.
    [[nodiscard]] static std::optional<std::string> AndroidSdCardPath() { return std::nullopt; }
};
