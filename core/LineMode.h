#pragma once
// The lane mode of a run; every start of a run sets THREE.

#include <cstdint>

enum class LineMode : int32_t { THREE = 0, FOUR = 1 };
