#pragma once
// The kind of a note of a run. The note generator makes only Single and Multi.

#include <cstdint>

enum class NoteDataType : uint8_t { Single = 0, Multi = 1, Slash = 2, Shake = 3 };
