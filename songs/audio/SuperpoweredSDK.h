#pragma once
// The music player. Only the volume, the tempo and the position exist yet: the volume stays 0
// while music is switched off in the profile, the tempo is capped at 3, and the position is what
// was last set. Playback, fades and decoding come with the music player.

#include <vector>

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
    std::vector<float> smoothStopSeconds;

    // Playback speed (tempo), at most 3.
    void SetSpeed(float value);
    [[nodiscard]] float GetSpeed() const { return speed; }
    float speed = 1;
    // Playback time in seconds; andStop pauses there, otherwise it plays on from there.
    void SetPosition(float seconds, bool andStop);
    [[nodiscard]] float GetPosition() const { return position; }
    float position = 0;
    bool isPaused = true;
};
