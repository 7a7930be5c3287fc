#pragma once
// The interface sounds. Only their volume and the record of what was asked to play exist yet;
// the clips come with the music player.

#include <cstdint>
#include <vector>

enum class SoundKey : int32_t {
    LOADING = 0,
    WIN = 1,
    BUY = 2,
    CLICK = 3,
    DIE = 4,
    MISTERY_OPEN = 5,
    POPUP_OPEN = 6,
    STAR_COLLECT = 7,
    CHALLENGE_COMPLETE = 8,
};

class SoundManager {
public:
    static SoundManager *Instance;

    float soundVolume = 1;
    std::vector<SoundKey> played; // in order

    static void Play(SoundKey key);

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager &) = delete;
    SoundManager &operator=(const SoundManager &) = delete;
};
