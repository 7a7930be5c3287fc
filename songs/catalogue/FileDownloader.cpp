// The downloader's instance, the song files' names, the requests and their stall detector, and the
// localization table. The song download is in FileDownloader_Song.cpp, the online catalogues in
// FileDownloader_Catalogue.cpp.

#include "songs/catalogue/FileDownloader.h"

#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/RemoteCfg.h"
#include "core/TextResource.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cmath>

FileDownloader *FileDownloader::Instance = nullptr;

namespace {

constexpr std::string_view kSongsFolder = "Songs";
constexpr std::string_view kLanguageFile = "Localization.csv";
constexpr std::string_view kLanguageVersionKey = "LanguageVersion";

} // namespace

FileDownloader::FileDownloader() {
    if (!Instance)
        Instance = this;
}

FileDownloader::~FileDownloader() {
    if (Instance == this)
        Instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Paths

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

// ---------------------------------------------------------------------------------------------
// Requests and the stall detector

void FileDownloader::StartDownload() {
    FinishDownload(); // the same fresh counts
    isDownloading = true;
}

void FileDownloader::FinishDownload() {
    lastProgress = 0;
    timer = 0;
    countTime = 0;
    lastReceived_ = 0;
    isDownloading = false;
}

float FileDownloader::GetProgress() const {
    hr::Http *http = hr::Services::Get().http;
    if (!http || www == 0)
        return 0;
    const hr::HttpProgress p = http->Progress(www);
    if (p.total <= 0)
        return 0;
    return std::clamp(static_cast<float>(p.received) / static_cast<float>(p.total), 0.0f, 1.0f);
}

void FileDownloader::Update(float /*deltaTime*/) {
    if (languagePending_) {
        languagePending_ = false;
        StartRoutine(_DownloadLanguage());
    }
    if (!isDownloading)
        return;
    // The checks count real seconds without a new byte, as the transfer itself measures them.
    hr::Http *http = hr::Services::Get().http;
    const hr::HttpProgress progress = http && www ? http->Progress(www) : hr::HttpProgress{};
    if (progress.received != lastReceived_) {
        lastReceived_ = progress.received;
        lastProgress = GetProgress();
    }
    const double checks = progress.idleSeconds / std::max(stallCheckSeconds, 1e-3);
    countTime = static_cast<int>(std::min(checks, static_cast<double>(timeOut)));
    timer = static_cast<float>((checks - std::floor(checks)) * stallCheckSeconds);
    if (countTime >= timeOut) {
        hr::Log::Warning("FileDownloader: no progress at {} checks in a row ({} bytes in); the attempt fails", timeOut,
                         progress.received);
        FinishDownload();
        isDownloadFailed = true;
    }
}

hr::Routine FileDownloader::_Fetch(std::string address, bool watched, std::shared_ptr<Fetched> out) {
    hr::Http *http = hr::Services::Get().http;
    if (!http) {
        out->error = fmt::format("FileDownloader: '{}': no web service is installed", address);
        out->done = true;
        co_return;
    }
    hr::HttpRequest request{.url = address, .timeoutSeconds = transferLimitSeconds};
    // A song's files may be large; a catalogue or a table is text of a few hundred KB at most.
    if (!watched)
        request.maxBytes = hr::HttpRequest::kMaxTextBytes;
    const hr::Http::RequestId id = http->Get(std::move(request), [out](hr::HttpResponse &r) {
        out->body = std::move(r.body);
        out->error = std::move(r.error);
        out->done = true;
    });
    if (watched) {
        www = id;
        StartDownload();
    }
    auto ended = hr::Until{[this, out, watched] { return out->done || (watched && !isDownloading); }};
    co_await ended;
    if (!out->done) {
        // The stall detector gave up on it: end the request, or a server that never closes would
        // hold the download for ever.
        if (hr::Http *still = hr::Services::Get().http)
            still->Abort(id);
        out->error = fmt::format("FileDownloader: '{}': no progress for {} s", address, timeOut);
        out->body.clear();
        out->done = true;
    }
    if (watched) {
        FinishDownload();
        www = 0;
    }
}

hr::Routine FileDownloader::_FetchText(std::string address, std::string what, std::shared_ptr<Fetched> out) {
    hr::Log::Info("{}: {}", what, address);
    co_await _Fetch(address, false, out);
    if (!out->error.empty())
        hr::Log::Warning("{} Failed: {}", what, out->error);
}

// ---------------------------------------------------------------------------------------------
// Localization

std::string FileDownloader::LoadLanguageData() {
    if (hr::Files *files = hr::Services::Get().files) {
        std::string path = files->DataPath(kLanguageFile);
        if (files->Exists(path)) {
            auto text = files->ReadText(path);
            hr::Status table = text ? LocalizationManager::CheckTable(*text) : hr::Status(text.GetError());
            if (text && !text->empty() && table) {
                if (Instance)
                    Instance->CheckLanguage();
                return std::move(*text);
            }
            if (!text) {
                hr::Log::Warning("FileDownloader::LoadLanguageData: {}; using the built-in table", text.ErrorMessage());
            } else if (!text->empty()) {
                // Kept aside, not read: a table that is no table would take every text away.
                hr::Log::Warning("FileDownloader::LoadLanguageData: '{}': {}; moved aside, using the built-in table",
                                 path, table.ErrorMessage());
                if (hr::Status aside = files->Move(path, path + ".bad"); !aside)
                    hr::Log::Warning("FileDownloader::LoadLanguageData: {}", aside.ErrorMessage());
            }
        }
    }
    if (Instance)
        Instance->languagePending_ = true;
    auto builtIn = TextResource::Load(languageFileName);
    if (!builtIn) {
        hr::Log::Error("FileDownloader::LoadLanguageData: {}", builtIn.ErrorMessage());
        return {};
    }
    return std::move(*builtIn);
}

void FileDownloader::CheckLanguage() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    if (!prefs)
        return;
    const int stored = prefs->GetInt(kLanguageVersionKey, 0);
    const int announced = RemoteCfg::GetInt(RemoteKey::LanguageVersion);
    if (stored < announced) {
        hr::Log::Info("Localization version {} is behind {}; downloading", stored, announced);
        languagePending_ = true;
    }
}

hr::Routine FileDownloader::_DownloadLanguage() {
    // The version announced when the download began is the one its table carries.
    const int version = RemoteCfg::GetInt(RemoteKey::LanguageVersion);
    std::string address = RemoteCfg::GetString(RemoteKey::LanguagePath);
    auto fetched = std::make_shared<Fetched>();
    co_await _FetchText(address, "Download Localization", fetched);
    if (!fetched->error.empty())
        co_return;
    if (fetched->body.empty()) {
        hr::Log::Warning("Download Localization Failed: '{}' answered no text", address);
        co_return;
    }
    // An answer that is not a table (an error page, random bytes) would take every text of the
    // game away, and with its version stored it would never be fetched again.
    if (hr::Status table = LocalizationManager::CheckTable(fetched->body); !table) {
        hr::Log::Warning("Download Localization Failed: '{}': {}; the table on the device is kept", address,
                         table.ErrorMessage());
        co_return;
    }
    hr::Files *files = hr::Services::Get().files;
    hr::Preferences *prefs = hr::Services::Get().preferences;
    if (!files || !prefs)
        co_return;
    // The version is stored only once the table is in place, so a failed write is tried again.
    if (hr::Status written = files->WriteAtomic(files->DataPath(kLanguageFile), fetched->body); !written) {
        hr::Log::Warning("Download Localization Failed: {}", written.ErrorMessage());
        co_return;
    }
    prefs->SetInt(kLanguageVersionKey, version);
    hr::Log::Info("Download Localization done: version {}", version);
}
