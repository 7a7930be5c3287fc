#pragma once
// The kind of a row of the music-file browser.

#include <cstdint>

enum class FileObjectType : int32_t { Folder = 0, File = 1 };
