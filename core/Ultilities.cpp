/*
 * Answers questions about folders: the parent comes from path arithmetic, readability from a trial
 * listing through the files service, and external storage from the SDK.
 */
#include "core/Ultilities.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "songs/audio/SuperpoweredSDK.h"

#include <filesystem>

std::optional<std::string> Ultilities::GetAndroidExternalStoragePath() { return SuperpoweredSDK::AndroidSdCardPath(); }

std::optional<std::string> Ultilities::GetParentFolder(std::string_view folder) {
    if (folder.empty())
        return std::nullopt;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(folder), ec);
    if (ec)
        return std::nullopt;
    // Resolves "." and ".." in the text without following links: "/a/b/../c" becomes "/a/c", whose
    // parent is "/a".
    full = full.lexically_normal();
    if (!full.has_filename() && full.has_parent_path() && full != full.root_path())
        full = full.parent_path(); // "a/b/" names the folder b
    if (full == full.root_path())
        return std::nullopt;
    return full.parent_path().string();
}

bool Ultilities::CanReadDirectory(std::string_view path) {
    hr::Files *files = hr::Services::Get().files;
    if (!files)
        return false;
    std::string folder(path);
    if (!files->IsFolder(folder))
        return false;
    // A folder can exist and still refuse to be listed, so the listing itself is the test. An
    // empty folder passes.
    auto entries = files->List(folder);
    if (!entries) {
        hr::Log::Info("Ultilities::CanReadDirectory: {}", entries.ErrorMessage());
        return false;
    }
    return true;
}
