#include "songs/catalogue/FileDownloader.h"

#include "core/TextResource.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"

std::string FileDownloader::LoadLanguageData() {
    if (hr::Files *files = hr::Services::Get().files) {
        std::string path = files->DataPath("Localization.csv");
        if (files->Exists(path)) {
            auto text = files->ReadText(path);
            if (text && !text->empty())
                return std::move(*text);
            if (!text)
                hr::Log::Warning("FileDownloader::LoadLanguageData: {}; using the built-in table", text.ErrorMessage());
        }
    }
    auto builtIn = TextResource::Load("Localization");
    if (!builtIn) {
        hr::Log::Error("FileDownloader::LoadLanguageData: {}", builtIn.ErrorMessage());
        return {};
    }
    return std::move(*builtIn);
}
