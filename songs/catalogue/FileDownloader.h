#pragma once
// Song files and remote catalogues. What exists yet: the local half of the localization source
// (the downloaded table in the data folder, else the built-in one), the song files' local paths,
// and the song download's one path that needs no network: the first song, whose two files are
// packed inside the application, copied into the data folder's "Songs" folder. Downloads from
// the mirrors, the stall detector and the catalogue refreshes come with the downloader.
//
// A song's files are named after its Path with ".mp3" removed (the stem): "Songs/<stem>.mp3" for
// the audio and "Songs/<stem>.bin" for the encrypted content. A name that would not be a plain
// file name never reaches the disk.

#include "platform/engine/Component.h"
#include "platform/engine/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

class FileDownloader : public hr::Component {
public:
    static FileDownloader *Instance;

    static constexpr std::string_view binExt = ".bin";
    static constexpr std::string_view mp3Ext = ".mp3";
    static constexpr std::string_view languageFileName = "Localization";
    // Attempts of one song download.
    static constexpr int maxRetryTime = 9;
    // A song's audio file shorter than this is no audio file (an error page, a cut transfer).
    static constexpr int64_t kMinAudioBytes = 5120;

    // The current attempt failed; a file could not be written for want of space; failed
    // attempts so far.
    bool isDownloadFailed = false;
    bool isDiskFull = false;
    int retryTime = 0;
    // Share of the current song's files in place, 0 to 1.
    float progress = 0;
    // Refreshes of the online catalogues asked for (the refresh itself comes with the
    // downloader).
    int onlineConfigRequests = 0;

    FileDownloader();
    ~FileDownloader() override;

    // The localization table text to use now: the data folder's "Localization.csv" when it
    // exists and is not empty, else the built-in "Localization" (empty text, logged, when even
    // that is missing).
    [[nodiscard]] static std::string LoadLanguageData();

    // The packed assets folder followed by "/".
    [[nodiscard]] static std::string GetStreamingPath();
    // The song's stem: its Path with every ".mp3" removed.
    [[nodiscard]] static std::string StemOf(std::string_view path);
    // data folder + "/Songs/" + stem + ext, or an error when stem + ext is not a plain file name.
    [[nodiscard]] static hr::Result<std::string> SongFilePath(std::string_view stem, std::string_view ext);
    // The local path of the file with `ext` of the catalogue song at `index`; empty (logged) for
    // an index outside the catalogue or an unsafe Path.
    [[nodiscard]] static std::string LocalPath(int index, std::string_view ext);

    // Starts a fresh download of the catalogue song at `index` (the "DOWNLOAD_ERROR" notice for
    // an index outside the catalogue).
    void DownloadData(int index);
    // One attempt. The first song's first attempt copies the packed files; on success the scene
    // change goes on (UISupport::LoadResourceDone).
    hr::Routine _DownloadData(int index);
    // The "DOWNLOAD_ERROR" notice.
    static void ErrorDownload();

    // The selected song's two files: when both are in the song folder the scene change goes on
    // at once (UISupport::LoadResourceDone); otherwise they are fetched (DownloadData).
    void PrepareData();
    // Progress of PrepareData, 0 to 1.
    [[nodiscard]] float GetProgress() const { return progress; }
    // Starts the background refresh of the online catalogues; the launch does not wait for it.
    void GetOnlineConfigFile();

private:
    // Copies the packed file "Songs/<stem><ext>" to its local path. False (logged) when the
    // packed file cannot be read (the attempt failed) or the copy cannot be written (isDiskFull).
    bool CopyPacked(const std::string &stem, std::string_view ext, int64_t minBytes);
};
