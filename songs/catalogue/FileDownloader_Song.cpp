// The song download: which files are current, the attempts over the packed copy and the three
// mirrors, and the replacement of a song's pair of files.

#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "shell/UISupport.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>
#include <cerrno>

namespace {

// Names both the folder StoreArrived creates under the data folder and the one AttemptAddress uses
// for packed copies.
constexpr std::string_view kSongsFolder = "Songs";
// Suffix of a song file that has arrived but does not yet replace the pair.
constexpr std::string_view kArrivedSuffix = ".new";

// PrepareData accepts a won song's pair without comparing versions, and _DownloadData does not
// stamp a store version on it. Without a profile no song counts as won.
bool IsWonEventSong(std::string_view path) {
    const PlayerData *profile = PlayerData::Instance;
    if (!profile)
        return false;
    const auto &won = profile->UnlockedEventSong;
    return std::any_of(won.begin(), won.end(), [&](const Song &s) { return s.Path == path; });
}

// Both files of the song are on the device and the audio is long enough to be audio.
bool HasPlayablePair(const std::string &stem) {
    hr::Files *files = hr::Services::Get().files;
    hr::Result<std::string> audio = FileDownloader::SongFilePath(stem, FileDownloader::mp3Ext);
    hr::Result<std::string> content = FileDownloader::SongFilePath(stem, FileDownloader::binExt);
    if (!files || !audio || !content)
        return false;
    // Something other than a file under either name, such as a folder, makes the pair unusable
    // whatever its size.
    for (const std::string *path : {&*audio, &*content})
        if (files->Exists(*path) && !files->IsRegularFile(*path)) {
            hr::Log::Warning("FileDownloader: '{}' is not a regular file; the song's files are fetched again", *path);
            return false;
        }
    // The content file only has to exist, while the audio must also reach kMinAudioBytes.
    return files->Exists(*content) && files->Size(*audio) >= FileDownloader::kMinAudioBytes;
}

// The song's files match the store: no online row speaks of it, or one carries its Version.
bool MatchesStore(const Song &song) {
    // A path may have several online rows, and one equal version is enough. With rows at 2 and 3,
    // a song at 3 matches and a song at 1 does not. An empty online list matches every song.
    const std::vector<Song> &online = GSetting::ListSongOnline;
    bool listed = false;
    for (const Song &row : online) {
        if (row.Path != song.Path)
            continue;
        if (row.Version == song.Version)
            return true;
        listed = true;
    }
    return !listed;
}

// The suffix goes after the extension, so an arrived file lies beside the one in use under a name
// HasPlayablePair does not look at.
std::string ArrivedExt(std::string_view ext) { return std::string(ext) + std::string(kArrivedSuffix); }

// Clears both arrived files when a download is given up, and leaves the pair in use alone. A file
// that cannot be deleted only costs a warning.
void DiscardArrived(const std::string &stem) {
    hr::Files *files = hr::Services::Get().files;
    if (!files)
        return;
    for (std::string_view ext : {FileDownloader::mp3Ext, FileDownloader::binExt})
        if (hr::Result<std::string> path = FileDownloader::SongFilePath(stem, ArrivedExt(ext)); path)
            if (hr::Status s = files->Delete(*path); !s)
                hr::Log::Warning("FileDownloader: {}", s.ErrorMessage());
}

// The packed copy of the song's file, read without a request.
FileDownloader::Fetched ReadPacked(const std::string &address) {
    // The outcome takes the same form as a request's, with a failure in error and the bytes in
    // body, so _DownloadData checks both sources with the same code.
    FileDownloader::Fetched out;
    out.done = true;
    hr::Files *files = hr::Services::Get().files;
    if (!files) {
        out.error = "no files service is installed";
        return out;
    }
    hr::Result<std::string> bytes = files->ReadText(address, hr::Files::kMaxBinaryBytes);
    if (!bytes)
        out.error = bytes.ErrorMessage();
    else
        out.body = std::move(*bytes);
    return out;
}

} // namespace

// The address depends on the current retryTime as well as on the song, since MirrorAddress picks
// the mirror from it. An index outside the list gives an empty string.
std::string FileDownloader::RemotePath(int index, std::string_view type) const {
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size()))
        return {};
    return MirrorAddress(GSetting::ListSong[static_cast<size_t>(index)], type);
}

std::string FileDownloader::MirrorAddress(const Song &song, std::string_view ext) const {
    if (ext != mp3Ext && ext != binExt)
        return {};
    // retryTime 0 to 3 uses mirror 1, 4 to 6 uses mirror 2, and 7 upwards uses mirror 3. When the
    // packed copy takes attempt 0, mirror 1 still has attempts 1 to 3.
    const char *member = retryTime >= 7 ? "3" : retryTime >= 4 ? "2" : "1";
    const hr::Json mirrors = RemoteCfg::GetJson(RemoteKey::SongPath);
    if (!mirrors.is_object() || !mirrors.contains(member) || !mirrors[member].is_string()) {
        hr::Log::Error("FileDownloader: SongPath has no mirror \"{}\"", member);
        return {};
    }
    // The stem comes from a catalogue: escaped, it can only name a file on the mirror.
    return mirrors[member].get<std::string>() + hr::Http::EscapePathPart(StemOf(song.Path)) + std::string(ext);
}

// Chooses between three sources: the song's own ContentPath with the content tool, the packed
// folder, or the mirror for the current attempt.
std::string FileDownloader::AttemptAddress(const Song &song, std::string_view ext, bool packed) const {
    if (GSetting::IsUseContentTool) {
        std::string address = song.ContentPath;
        // ContentPath names the audio, so the content's address is made by swapping the extension
        // wherever it occurs in the text.
        if (ext == binExt)
            for (size_t at = address.find(mp3Ext); at != std::string::npos; at = address.find(mp3Ext, at + 1))
                address.replace(at, mp3Ext.size(), binExt);
        // The search resumes after the three characters just inserted: in "a b" the space at 1
        // gives "a%20b", and the next search starts at 4.
        for (size_t at = address.find(' '); at != std::string::npos; at = address.find(' ', at + 3))
            address.replace(at, 1, "%20");
        return address;
    }
    // This is a path for the files service rather than a request, so the stem is not escaped as it
    // is for a mirror.
    if (packed)
        return GetStreamingPath() + std::string(kSongsFolder) + "/" + StemOf(song.Path) + std::string(ext);
    return MirrorAddress(song, ext);
}

// Loads the catalogue if needed, finds the selected song, and either reports the resource ready at
// once or starts a download. The files on the device are enough when the pair is playable and the
// song was won in an event or matches the store. With the content tool in use it downloads every
// time.
void FileDownloader::PrepareData() {
    if (GSetting::ListSong.empty()) {
        if (SongItemData::Instance) {
            SongItemData::Instance->LoadData();
        } else {
            // LoadData is called for its effect on the shared GSetting::ListSong, so a temporary
            // object serves when there is no instance.
            SongItemData loader;
            loader.LoadData();
        }
    }
    const std::vector<Song> &list = GSetting::ListSong;
    int index = -1;
    // There is no early exit, so the last row with the selected path is the one used.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Path == GSetting::SelectedPath)
            index = static_cast<int>(i);
    if (index < 0) {
        // The run plays the song at SelectedId: prepare that one rather than another.
        const bool valid = GSetting::SelectedId >= 0 && GSetting::SelectedId < static_cast<int>(list.size());
        index = valid ? GSetting::SelectedId : 0;
        hr::Log::Warning("FileDownloader::PrepareData: '{}' is not in the catalogue; preparing song {}",
                         GSetting::SelectedPath, index);
    }
    // With an empty catalogue index is 0 and this test fails; DownloadData then rejects the index
    // and shows the error.
    if (index < static_cast<int>(list.size())) {
        const Song &song = list[static_cast<size_t>(index)];
        if (!GSetting::IsUseContentTool && HasPlayablePair(StemOf(song.Path)) &&
            (IsWonEventSong(song.Path) || MatchesStore(song))) {
            UISupport::LoadResourceDone();
            return;
        }
    }
    DownloadData(index);
}

void FileDownloader::DownloadData(int index) {
    hr::Log::Info("Download Song Index = {}", index);
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
        hr::Log::Error("FileDownloader::DownloadData: index {} is outside the catalogue ({} songs)", index,
                       GSetting::ListSong.size());
        ErrorDownload();
        return;
    }
    // One song download at a time: a new one replaces one still running.
    StopRoutine(downloadRoutine_);
    // The old routine is stopped before its request is aborted, so it cannot take the abort as a
    // failed attempt and go on to its next one.
    if (www != 0) {
        if (hr::Http *http = hr::Services::Get().http)
            http->Abort(www);
        www = 0;
        FinishDownload();
    }
    // The files in place stay until a whole new pair has arrived.
    retryTime = 0;
    // retryTime must be 0 by now, because _DownloadData reads it to choose the source and does not
    // reset it on entry.
    downloadRoutine_ = StartRoutine(_DownloadData(index));
}

// Sets exactly one of two flags, which _DownloadData treats differently: a full disk ends the
// download, any other failure leads to another attempt. Call it straight after the failed
// operation, while LastWriteErrno still speaks of it.
void FileDownloader::WriteFailed(const hr::Status &status) {
    hr::Log::Error("FileDownloader::_DownloadData: {}", status.ErrorMessage());
    hr::Files *files = hr::Services::Get().files;
    // Told apart by the error code: the message is the system's and may be translated.
    if (files && files->LastWriteErrno() == ENOSPC)
        isDiskFull = true;
    else
        isDownloadFailed = true;
}

// Writes one arrived file under its temporary name and reports failure only through the flags. The
// pair in use is not touched until ReplacePair.
void FileDownloader::StoreArrived(const std::string &stem, std::string_view ext, const std::string &bytes) {
    hr::Files *files = hr::Services::Get().files;
    hr::Result<std::string> path = SongFilePath(stem, ArrivedExt(ext));
    if (!files || !path) {
        hr::Log::Error("FileDownloader::_DownloadData: {}",
                       path ? "no files service is installed" : path.ErrorMessage());
        isDownloadFailed = true;
        return;
    }
    // The folder has to exist before the write; if it cannot be made, the write is skipped and
    // that error is reported instead.
    hr::Status written = files->CreateFolder(files->DataPath(kSongsFolder));
    if (written)
        written = files->WriteAtomic(*path, bytes);
    if (!written)
        WriteFailed(written);
}

// Moves the audio first and the content second, and expects both arrived files to be stored. If
// the first move fails, the old pair is left in place. Failures are reported through the flags, so
// the caller has to test them again afterwards.
void FileDownloader::ReplacePair(const std::string &stem) {
    hr::Files *files = hr::Services::Get().files;
    if (!files)
        return;
    bool movedOne = false;
    for (std::string_view ext : {mp3Ext, binExt}) {
        hr::Result<std::string> from = SongFilePath(stem, ArrivedExt(ext));
        hr::Result<std::string> to = SongFilePath(stem, ext);
        if (!from || !to) {
            isDownloadFailed = true;
            return;
        }
        if (hr::Status moved = files->Move(*from, *to); !moved) {
            WriteFailed(moved);
            // A new audio file beside old content is no song: without its audio the next play
            // fetches the pair again.
            if (movedOne)
                (void)files->Delete(*SongFilePath(stem, mp3Ext));
            return;
        }
        movedOne = true;
    }
}

// Records that the device now has the store's files, so MatchesStore accepts the song next time.
// Every ListSong row with the path is updated; if the store lists the path more than once, the
// last row's version remains.
void FileDownloader::StampOnlineVersion(const std::string &path) {
    bool stamped = false;
    for (const Song &row : GSetting::ListSongOnline) {
        if (row.Path != path)
            continue;
        for (Song &song : GSetting::ListSong) {
            if (song.Path != path)
                continue;
            song.Version = row.Version;
            stamped = true;
        }
        hr::Log::Info("Update Version {}: {}", path, row.Version);
    }
    // Saved once after all rows are done, and not at all when no song in the list has the path.
    if (stamped)
        SongItemData::SaveData();
}

// Each pass of the loop is one attempt: fetch audio and content, store both under temporary names,
// then swap them in together. The flags set on the way decide whether it finishes, gives up or
// tries again with a higher retryTime, which moves it on through the mirrors.
hr::Routine FileDownloader::_DownloadData(int index) {
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
        hr::Log::Error("FileDownloader::_DownloadData: index {} is outside the catalogue", index);
        ErrorDownload();
        co_return;
    }
    // Bound to the song itself: a catalogue refresh may reorder the list meanwhile.
    const Song song = GSetting::ListSong[static_cast<size_t>(index)];
    const std::string stem = StemOf(song.Path);
    // The stem comes from the catalogue and becomes part of a path on the device, so a name that
    // is not a plain file name is refused before anything is fetched or written.
    if (!hr::Files::IsPlainFileName(stem + std::string(mp3Ext)) ||
        !hr::Files::IsPlainFileName(stem + ArrivedExt(binExt))) {
        hr::Log::Error("FileDownloader::_DownloadData: '{}' does not name a plain file; not downloaded", song.Path);
        ErrorDownload();
        co_return;
    }
    // The packed copy only stands in for files the device lacks: over an older pair it would
    // bring back the old version, never the store's.
    const bool usePacked = !GSetting::IsUseContentTool && song.Path == GSetting::FirstSong && !HasPlayablePair(stem);
    for (;;) {
        // The helpers only ever set these flags, so without a reset one failed attempt would
        // condemn the following ones.
        isDownloadFailed = false;
        isDiskFull = false;
        // Only the first attempt reads the packed copy; if that fails, retryTime becomes 1 and the
        // next attempt goes to mirror 1.
        const bool packed = usePacked && retryTime == 0;

        std::string audioAddress = AttemptAddress(song, mp3Ext, packed);
        auto audio = std::make_shared<Fetched>();
        if (packed) {
            *audio = ReadPacked(audioAddress);
        } else {
            hr::Log::Info("Download: {}", audioAddress);
            co_await _Fetch(audioAddress, true, audio);
        }
        if (!audio->error.empty()) {
            hr::Log::Warning("FileDownloader::_DownloadData: {}", audio->error);
            // The attempt is already lost here, but the loop goes on to the content and tests the
            // flag after both halves.
            isDownloadFailed = true;
        } else if (static_cast<int64_t>(audio->body.size()) < kMinAudioBytes) {
            hr::Log::Error("FileDownloader::_DownloadData: '{}' holds {} bytes, fewer than {}", audioAddress,
                           audio->body.size(), kMinAudioBytes);
            isDownloadFailed = true;
        } else {
            StoreArrived(stem, mp3Ext, audio->body);
        }
        // Lets go of the audio bytes before the content is fetched, as they are no longer needed.
        audio.reset();

        // Asked for even when the audio failed, as the attempt's second half.
        std::string contentAddress = AttemptAddress(song, binExt, packed);
        auto content = std::make_shared<Fetched>();
        if (packed)
            *content = ReadPacked(contentAddress);
        else
            co_await _Fetch(contentAddress, true, content);
        if (!content->error.empty()) {
            hr::Log::Warning("FileDownloader::_DownloadData: {}", content->error);
            isDownloadFailed = true;
        } else {
            StoreArrived(stem, binExt, content->body);
        }
        content.reset();

        // Runs only when both halves were stored, so new audio is never paired with content that
        // failed to arrive. ReplacePair can set either flag itself, so the tests below must follow
        // it.
        if (!isDownloadFailed && !isDiskFull)
            ReplacePair(stem);
        // Tested before the ordinary failure, so a full disk ends the download at once with its
        // own message instead of using up the remaining attempts.
        if (isDiskFull) {
            hr::Log::Error("Disk Full");
            DiscardArrived(stem);
            UISupport::ShowNoticeMessage(LocalizationManager::GetString("DISK_FULL"));
            co_return;
        }
        if (!isDownloadFailed) {
            hr::Log::Info("Download Okie");
            retryTime = 0;
            // A packed copy is not stamped, as it may be older than the store's. With the device
            // at 0 and the store at 2, it leaves the song at 0 and the next PrepareData fetches
            // from the mirrors; a mirror download sets it to 2.
            if (!packed && !GSetting::IsUseContentTool && !IsWonEventSong(song.Path) &&
                !GSetting::ListSongOnline.empty())
                StampOnlineVersion(song.Path);
            UISupport::LoadResourceDone();
            co_return;
        }
        hr::Log::Warning("Download Failed");
        ++retryTime;
        // retryTime has already been raised, so the address logged is that of the coming attempt.
        hr::Log::Info("retryTime: {} {}", retryTime, AttemptAddress(song, mp3Ext, false));
        // Below the limit the loop starts the next attempt straight away. At the limit the arrived
        // files are removed and the failure is reported; an older pair already in place is left
        // there.
        if (retryTime >= maxRetryTime) {
            retryTime = 0;
            DiscardArrived(stem);
            AnalyticHelper::DownloadFailed(song.Path, "download_error", maxRetryTime);
            ErrorDownload();
            co_return;
        }
    }
}

// Only shows the notice; resetting retryTime and removing arrived files is left to the callers.
void FileDownloader::ErrorDownload() { UISupport::ShowNoticeMessage(LocalizationManager::GetString("DOWNLOAD_ERROR")); }
