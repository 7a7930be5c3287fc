#pragma once
// The kind of a road point: what the level layout made of a note group, and what is spawned for
// it. Stored in road points and read by the ball's analytics: never renumber.

#include <cstdint>

enum class ObstascleType : int32_t {
    NONE = 0,
    THREE_BALL = 1,
    WHITE_GATE = 2,
    BREAK = 3,
    STATIC_FAKE_BALL = 4,
    MOVE_FAKE_BALL = 5,
    FOUR_BALL = 6,
    TROLL_GATE = 7,
    STATIC_REAL_BALL = 8,
    MOVE_REAL_BALL = 9,
    GOLD = 10,
    MISTERY_BOX = 11,
    COLOR_GATE = 12,
};
static_assert(static_cast<int>(ObstascleType::COLOR_GATE) == 12, "stored value changed");
