#pragma once
// The song source of a run, kept in the global settings.

#include <cstdint>

enum class GameMode : int32_t { NORMAL = 0, MY_SONG = 1 };
