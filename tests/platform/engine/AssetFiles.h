#pragma once
// Writes template files into a test's own assets folder.

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace hr::test {

inline void WriteAsset(const TempFolder &assets, const std::string &relative, const std::string &text) {
    std::filesystem::path file = std::filesystem::path(assets.Path()) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace hr::test
