#pragma once
// Everything the game takes from the remote content store: a song's two files before it is
// played, the three online catalogues (songs, shop rows, achievements) once after launch, and the
// localization table when a newer version is announced. Every address is a remote-configuration
// value; the store's base address is a build setting.
//
// A song's files are named after its Path with ".mp3" removed (the stem): "Songs/<stem>.mp3" for
// the audio and "Songs/<stem>.bin" for the encrypted content. A name that would not be a plain
// file name never reaches the disk.
//
// Rules of a song download:
// - Up to maxRetryTime attempts: mirror "1" of SongPath four times, "2" three times, "3" twice.
//   The first song's first attempt reads its copy packed in the application instead, when the
//   device holds no playable pair of its files.
// - Each request of an attempt is watched by the stall detector on the wall clock (the transfer's
//   own time since its last byte, never the engine's clock, which runs far ahead of real time
//   headless): timeOut checks a second apart without a new byte end the request and fail the
//   attempt. A request that goes on trickling ends at transferLimitSeconds.
// - Both files are written under temporary names and replace the pair in the "Songs" folder only
//   when both have arrived whole (the audio at least kMinAudioBytes long): a failed download
//   leaves a playable song playable.
// - A write that fails for want of space ends the download at once with the "DISK_FULL" notice;
//   after the last failed attempt the "DOWNLOAD_ERROR" notice.
// - Success stamps the store's Version on the catalogue row, unless the files came from the
//   packed copy (whose version the store does not know).
//
// The refreshes and the localization download run in the background; each writes its own file
// and its own lists, and none of them touches the song download's fields.

#include "platform/engine/Component.h"
#include "platform/engine/Result.h"
#include "platform/services/Http.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct Song;

class FileDownloader : public hr::Component {
public:
    static FileDownloader *Instance;

    static constexpr std::string_view binExt = ".bin";
    static constexpr std::string_view mp3Ext = ".mp3";
    static constexpr std::string_view languageFileName = "Localization";
    // Stall checks without progress that fail an attempt.
    static constexpr int timeOut = 3;
    // Attempts of one song download.
    static constexpr int maxRetryTime = 9;
    // A song's audio file shorter than this is no audio file (an error page, a cut transfer).
    static constexpr int64_t kMinAudioBytes = 5120;

    // The request of the current song-download step (0: none).
    hr::Http::RequestId www = 0;
    // The stall detector watches `www` while this is true.
    bool isDownloading = false;
    // Progress of `www` at the last check, 0 to 1; real seconds since the last check; checks in a
    // row without progress.
    float lastProgress = 0;
    float timer = 0;
    int countTime = 0;
    // Real seconds between two stall checks (tests shorten it).
    double stallCheckSeconds = 1.0;
    // Real seconds one request may take in all, however steadily its bytes come.
    double transferLimitSeconds = 600.0;
    // The current attempt failed; a file could not be written for want of space; failed
    // attempts so far.
    bool isDownloadFailed = false;
    bool isDiskFull = false;
    int retryTime = 0;
    // The selected song's Path, kept across a song catalogue refresh.
    std::string backupSongPath;
    // Refreshes of the online catalogues asked for.
    int onlineConfigRequests = 0;

    FileDownloader();
    ~FileDownloader() override;

    // The stall detector, and a localization download asked for.
    void Update(float deltaTime) override;

    // --- Paths and addresses
    // The packed assets folder followed by "/".
    [[nodiscard]] static std::string GetStreamingPath();
    // The song's stem: its Path with every ".mp3" removed.
    [[nodiscard]] static std::string StemOf(std::string_view path);
    // data folder + "/Songs/" + stem + ext, or an error when stem + ext is not a plain file name.
    [[nodiscard]] static hr::Result<std::string> SongFilePath(std::string_view stem, std::string_view ext);
    // The local path of the file with `ext` of the catalogue song at `index`; empty (logged) for
    // an index outside the catalogue or an unsafe Path.
    [[nodiscard]] static std::string LocalPath(int index, std::string_view ext);
    // The address of the ".mp3" or ".bin" file of the catalogue song at `index` on the mirror of
    // the current retryTime; empty for another type, an index outside the catalogue or a mirror
    // without an address.
    [[nodiscard]] std::string RemotePath(int index, std::string_view type) const;

    // --- Song download
    // The selected song's two files: when they are present and current the scene change goes on
    // at once (UISupport::LoadResourceDone); otherwise they are fetched (DownloadData).
    void PrepareData();
    // Starts a fresh download of the catalogue song at `index` (the "DOWNLOAD_ERROR" notice for
    // an index outside the catalogue).
    void DownloadData(int index);
    // The attempts of one download, bound to the song's Path (a catalogue refresh meanwhile does
    // not change which song it fetches or stamps).
    hr::Routine _DownloadData(int index);
    // Progress of the current request of a song download, 0 to 1; 0 without one.
    [[nodiscard]] float GetProgress() const;
    void StartDownload();
    void FinishDownload();
    // The "DOWNLOAD_ERROR" notice.
    static void ErrorDownload();

    // --- Online catalogues
    // Starts the three background refreshes (the song one unless in content-team mode).
    void GetOnlineConfigFile();
    // The song refresh from the remote value SongConfig (no request).
    void GetSongOnline();
    hr::Routine GetListSongOnline();
    hr::Routine GetListShopOnline();
    hr::Routine GetListAchievementOnline();
    // Replaces the catalogue in use by the rows of GSetting::ListSongOnline (nothing when it is
    // empty), each keeping the Version of this device's files (0 for a new song), saves it and
    // puts the won event songs and the prize song at its head.
    static void MergeSongOnline();

    // --- Localization
    // The localization table text to use now: the data folder's "Localization.csv" when it
    // exists and is not empty (a newer announced version is fetched in the background), else
    // the built-in "Localization" (and the table is fetched). Empty text, logged, when even the
    // built-in one is missing.
    [[nodiscard]] static std::string LoadLanguageData();
    // Asks for the localization download when the stored "LanguageVersion" is behind the remote
    // one.
    void CheckLanguage();
    // The localization download: the version is stored only once the table is written.
    hr::Routine _DownloadLanguage();

    // One request's outcome. Shared with the request's completion, so a completion that comes
    // after the waiting routine stopped writes into memory that still exists.
    struct Fetched {
        bool done = false;
        std::string body;
        std::string error; // empty on success
    };

private:
    // Requests `address` and waits until it ends. A song step (`watched`) is `www`, watched by
    // the stall detector; a stall aborts the request and ends the wait with an error.
    hr::Routine _Fetch(std::string address, bool watched, std::shared_ptr<Fetched> out);
    // A background request: logged as `what` with its address, and a failure as `what` + " Failed: ".
    hr::Routine _FetchText(std::string address, std::string what, std::shared_ptr<Fetched> out);
    // The address of the file with `ext` of `song` for the current attempt.
    [[nodiscard]] std::string AttemptAddress(const Song &song, std::string_view ext, bool packed) const;
    [[nodiscard]] std::string MirrorAddress(const Song &song, std::string_view ext) const;
    // Writes one arrived file under its temporary name; a failure sets isDiskFull (no space) or
    // isDownloadFailed.
    void StoreArrived(const std::string &stem, std::string_view ext, const std::string &bytes);
    // Moves both temporary files over the pair.
    void ReplacePair(const std::string &stem);
    // Classifies a failed write of a song file.
    void WriteFailed(const hr::Status &status);
    // Stamps the store's Version of `path` on its catalogue rows and saves the catalogue.
    static void StampOnlineVersion(const std::string &path);

    static void UnlockFreeBalls();

    // The running song download.
    hr::RoutineHandle downloadRoutine_;
    // Received bytes of `www` at the last check.
    int64_t lastReceived_ = 0;
    // A localization download asked for; it starts in the next frame.
    bool languagePending_ = false;
};
