/*
 * Finds a packed text by trying the path with .csv, .json and .txt in turn, and reads the first
 * file that exists.
 */
#include "core/TextResource.h"

#include "platform/services/Files.h"
#include "platform/services/Services.h"

hr::Result<std::string> TextResource::Load(std::string_view path) {
    hr::Files *files = hr::Services::Get().files;
    if (!files)
        return hr::MakeError("TextResource::Load: '{}': no files service is installed", path);
    // Emptiness is tested first because front() on an empty view is undefined.
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/')
        return hr::MakeError("TextResource::Load: '{}' is not a resource path", path);
    for (const char *ending : {".csv", ".json", ".txt"}) {
        std::string file = files->AssetPath(std::string(path) + ending);
        if (files->Exists(file))
            return files->ReadText(file);
    }
    return hr::MakeError("TextResource::Load: no built-in resource '{}' in '{}'", path, files->AssetsFolder());
}
