#pragma once
// The interface sounds by key. SoundManager holds each key's clip name; the values are fixed.

#include <cstdint>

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
static_assert(static_cast<int>(SoundKey::CHALLENGE_COMPLETE) == 8, "stored value changed");
