#pragma once
// Folder functions of the player's own-song file picker.

#include <optional>
#include <string>
#include <string_view>

class Ultilities {
public:
    Ultilities() = delete;

    // The device's external storage folder; none on this platform.
    [[nodiscard]] static std::optional<std::string> GetAndroidExternalStoragePath();
    // The full path of the folder's parent; none for a root folder (or an empty path).
    [[nodiscard]] static std::optional<std::string> GetParentFolder(std::string_view folder);
    // True when the folder exists and can be listed; false, never a failure, otherwise.
    [[nodiscard]] static bool CanReadDirectory(std::string_view path);
};
