#include "songs/catalogue/FileDownloader.h"

#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/TextResource.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "shell/UISupport.h"

#include <cerrno>

FileDownloader *FileDownloader::Instance = nullptr;

namespace {

constexpr std::string_view kSongsFolder = "Songs";

} // namespace

FileDownloader::FileDownloader() {
    if (!Instance)
        Instance = this;
}

FileDownloader::~FileDownloader() {
    if (Instance == this)
        Instance = nullptr;
}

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
    auto builtIn = TextResource::Load(languageFileName);
    if (!builtIn) {
        hr::Log::Error("FileDownloader::LoadLanguageData: {}", builtIn.ErrorMessage());
        return {};
    }
    return std::move(*builtIn);
}

std::string FileDownloader::GetStreamingPath() {
    hr::Files *files = hr::Services::Get().files;
    return files ? files->AssetsFolder() + "/" : std::string("assets/");
}

std::string FileDownloader::StemOf(std::string_view path) {
    std::string stem(path);
    for (size_t at = stem.find(mp3Ext); at != std::string::npos; at = stem.find(mp3Ext, at))
        stem.erase(at, mp3Ext.size());
    return stem;
}

hr::Result<std::string> FileDownloader::SongFilePath(std::string_view stem, std::string_view ext) {
    hr::Files *files = hr::Services::Get().files;
    if (!files)
        return hr::MakeError("FileDownloader::SongFilePath: no files service is installed");
    return files->SafeJoin(std::string(kSongsFolder), std::string(stem) + std::string(ext));
}

std::string FileDownloader::LocalPath(int index, std::string_view ext) {
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
        hr::Log::Error("FileDownloader::LocalPath: index {} is outside the catalogue ({} songs)", index,
                       GSetting::ListSong.size());
        return {};
    }
    hr::Result<std::string> path = SongFilePath(StemOf(GSetting::ListSong[static_cast<size_t>(index)].Path), ext);
    if (!path) {
        hr::Log::Error("{}", path.ErrorMessage());
        return {};
    }
    return std::move(*path);
}

void FileDownloader::DownloadData(int index) {
    hr::Log::Info("Download Song Index = {}", index);
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
        hr::Log::Error("FileDownloader::DownloadData: index {} is outside the catalogue ({} songs)", index,
                       GSetting::ListSong.size());
        ErrorDownload();
        return;
    }
    retryTime = 0;
    StartRoutine(_DownloadData(index));
}

hr::Routine FileDownloader::_DownloadData(int index) {
    isDownloadFailed = false;
    isDiskFull = false;
    const Song &song = GSetting::ListSong[static_cast<size_t>(index)];
    const std::string stem = StemOf(song.Path);
    if (song.Path != GSetting::FirstSong || retryTime != 0) {
        // Only the packed first song is reachable yet.
        hr::Log::Error("FileDownloader::_DownloadData: '{}': downloads from the song mirrors are not available",
                       song.Path);
        isDownloadFailed = true;
    } else if (CopyPacked(stem, mp3Ext, kMinAudioBytes)) {
        CopyPacked(stem, binExt, 0);
    }
    if (isDiskFull) {
        hr::Log::Error("Disk Full");
        UISupport::ShowNoticeMessage(LocalizationManager::GetString("DISK_FULL"));
        co_return;
    }
    if (isDownloadFailed) {
        hr::Log::Warning("Download Failed");
        ErrorDownload();
        co_return;
    }
    hr::Log::Info("Download Okie");
    retryTime = 0;
    progress = 1;
    UISupport::LoadResourceDone();
}

bool FileDownloader::CopyPacked(const std::string &stem, std::string_view ext, int64_t minBytes) {
    hr::Files *files = hr::Services::Get().files;
    hr::Result<std::string> local = SongFilePath(stem, ext);
    if (!files || !local) {
        hr::Log::Error("FileDownloader::_DownloadData: {}",
                       local ? "no files service is installed" : local.ErrorMessage());
        isDownloadFailed = true;
        return false;
    }
    const std::string packed = GetStreamingPath() + std::string(kSongsFolder) + "/" + stem + std::string(ext);
    hr::Result<std::vector<uint8_t>> bytes = files->ReadBytes(packed);
    if (!bytes) {
        hr::Log::Error("FileDownloader::_DownloadData: {}", bytes.ErrorMessage());
        isDownloadFailed = true;
        return false;
    }
    hr::Status written = files->CreateFolder(files->DataPath(kSongsFolder));
    if (written)
        written = files->WriteAtomic(*local, *bytes);
    if (!written) {
        hr::Log::Error("FileDownloader::_DownloadData: {}", written.ErrorMessage());
        // Told apart by the error code: the message is the system's and may be translated.
        if (files->LastWriteErrno() == ENOSPC)
            isDiskFull = true;
        else
            isDownloadFailed = true;
        return false;
    }
    if (static_cast<int64_t>(bytes->size()) < minBytes) {
        hr::Log::Error("FileDownloader::_DownloadData: '{}' holds {} bytes, fewer than {}", packed, bytes->size(),
                       minBytes);
        isDownloadFailed = true;
        return false;
    }
    return true;
}

void FileDownloader::ErrorDownload() { UISupport::ShowNoticeMessage(LocalizationManager::GetString("DOWNLOAD_ERROR")); }

void FileDownloader::PrepareData() {
    progress = 0;
    const int index = GSetting::SelectedId;
    const std::string audio = LocalPath(index, mp3Ext);
    const std::string content = LocalPath(index, binExt);
    hr::Files *files = hr::Services::Get().files;
    if (files && !audio.empty() && !content.empty() && files->Exists(audio) && files->Exists(content)) {
        progress = 1;
        UISupport::LoadResourceDone();
        return;
    }
    DownloadData(index);
}

void FileDownloader::GetOnlineConfigFile() {
    ++onlineConfigRequests;
    hr::Log::Info("FileDownloader::GetOnlineConfigFile: the online catalogues are not refreshed in this build");
}
