#pragma once
// The interface sounds. Only their volume exists yet; the nine sounds come with the music
// player.

class SoundManager {
public:
    static SoundManager *Instance;

    float soundVolume = 1;

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager &) = delete;
    SoundManager &operator=(const SoundManager &) = delete;
};
