#pragma once
// The content difficulties. A run uses the Easy, Normal and Advanced note lists.

#include <cstdint>

enum class Difficulty : uint8_t {
    SuperEasy = 0,
    Easy = 1,
    Normal = 2,
    Advanced = 3,
    SuperHard = 4,
    NUM_TYPE = 5, // the count, not a difficulty
};
