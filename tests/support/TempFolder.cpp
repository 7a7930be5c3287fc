/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace hr::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hueroll-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("TempFolder: mkdtemp failed for " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With ec, a file system error does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace hr::test
