#pragma once
// The kind of a flying reward icon; the last three are declared but not flown in a run.

#include <cstdint>

enum class FlatEffectType : int32_t {
    INGAME_GOLD = 0,
    INGAME_MISTERY = 1,
    INGAME_NOTE = 2,
    RECEIVE_LIVE = 3,
    RECEIVE_GOLD = 4,
    RECEIVE_DIAMOND = 5,
};
static_assert(static_cast<int>(FlatEffectType::RECEIVE_DIAMOND) == 5, "stored value changed");
