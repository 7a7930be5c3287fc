#pragma once
// The two boards of the leaderboard window.

#include <cstdint>

enum class LeaderboardType : int32_t { GLOBAL = 0, FRIEND = 1 };
static_assert(static_cast<int>(LeaderboardType::FRIEND) == 1, "stored value changed");
