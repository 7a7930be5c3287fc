/*
 * Takes a song from its file name to a prepared run in steps spread over frames.
 * OnLoadResourceDone works out both paths and starts the audio load, and Update then polls the
 * music player until it is ready, has failed or has taken too long. In normal mode the content
 * file is read next and split into three note lists; OnLoadFileDone then sets the song length and
 * passes the lists to the run controller. The steps after the audio return a status, and a failure
 * in one of them ends in ShowReadError.
 */
#include "songs/SongController.h"

#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "run/GameController.h"
#include "shell/UISupport.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/content/NoteGeneration.h"

#include <exception>

SongController *SongController::Instance = nullptr;

SongController::SongController() {
    if (!Instance)
        Instance = this;
}

SongController::~SongController() {
    if (Instance == this)
        Instance = nullptr;
}

void SongController::OnLoadResourceDone(std::string_view fileName) {
    hr::Result<std::string> mp3 = FileDownloader::SongFilePath(fileName, FileDownloader::mp3Ext);
    hr::Result<std::string> bin = FileDownloader::SongFilePath(fileName, FileDownloader::binExt);
    // Both paths must be valid before any loading starts. No file has been touched yet, so the
    // empty second argument asks for no deletion.
    if (!mp3 || !bin) {
        ShowReadError(mp3 ? bin.ErrorMessage() : mp3.ErrorMessage(), {});
        return;
    }
    mp3File = std::move(*mp3);
    binFile = std::move(*bin);
    ReadMp3File(mp3File);
}

// Without a music player the flag is still set, and the next Update reports the missing player, so
// this method needs no error path of its own.
void SongController::ReadMp3File(const std::string &path) {
    hr::Log::Info("ReadMp3File");
    musicWaitSeconds_ = 0;
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->LoadMusic(path, false, false);
    isLoadingMusic = true;
}

void SongController::Update(float /*deltaTime*/) {
    if (!isLoadingMusic)
        return;
    SuperpoweredSDK *music = SuperpoweredSDK::Instance;
    if (music && music->IsReady()) {
        hr::Log::Info("Load Mp3 Done!");
        isLoadMusicDone = true;
        // Cleared before the next step, as in the failure branches below, so that each load is
        // followed up once and not again on the next frame.
        isLoadingMusic = false;
        // Other modes skip the content file and go on with the note lists as they stand; a failure
        // there names no file to delete.
        if (GSetting::GameMode == GameMode::NORMAL) {
            ReadBinFile(binFile);
        } else if (hr::Status done = OnLoadFileDone(); !done) {
            ShowReadError(done.ErrorMessage(), {});
        }
        return;
    }
    // The audio file is named for deletion only when the player reported a failure; a missing
    // player says nothing about the file.
    if (!music || music->IsLoadFailed()) {
        isLoadingMusic = false;
        ShowReadError(fmt::format("'{}': {}", mp3File, music ? music->LoadError() : "no music player"),
                      music ? mp3File : std::string());
        return;
    }
    // Adds up unscaled frame times: at 0.02 s a frame the limit of 10 s is reached after about 500
    // frames.
    musicWaitSeconds_ += hr::Time::unscaledDeltaTime();
    if (musicWaitSeconds_ >= kMusicLoadTimeoutSeconds) {
        isLoadingMusic = false;
        ShowReadError(fmt::format("'{}': not ready after {} s", mp3File, kMusicLoadTimeoutSeconds), {});
    }
}

void SongController::ReadBinFile(const std::string &path) {
    hr::Log::Info("ReadBinFile {}", path);
    hr::Status read;
    try {
        read = LoadContent(LoadFile(path));
    } catch (const std::exception &e) {
        // A fault below (in the run's preparation) must not take the frame down with it.
        read = hr::MakeError("{}", e.what());
    }
    // The path is passed for a missing file too; ShowReadError checks that the file exists, so
    // nothing is deleted then.
    if (!read)
        ShowReadError(fmt::format("'{}': {}", path, read.ErrorMessage()), path);
}

// An empty path, no file service, a missing file and a failed read all give none; only the failed
// read logs its reason.
std::optional<std::vector<uint8_t>> SongController::LoadFile(const std::string &filePath) {
    hr::Files *files = hr::Services::Get().files;
    if (filePath.empty() || !files || !files->Exists(filePath))
        return std::nullopt;
    hr::Result<std::vector<uint8_t>> bytes = files->ReadBytes(filePath);
    if (!bytes) {
        hr::Log::Warning("SongController::LoadFile: {}", bytes.ErrorMessage());
        return std::nullopt;
    }
    return std::move(*bytes);
}

hr::Status SongController::LoadContent(const std::optional<std::vector<uint8_t>> &data) {
    if (!data)
        return hr::MakeError("no content file");
    // One decryption and one read give the three lists that three separate reads would.
    hr::Result<NoteGeneration::RunNotes> notes = NoteGeneration::LoadRunNotes(*data);
    if (!notes)
        return notes.GetError();
    // The lists are replaced only after the whole read succeeded, so a failed read leaves the
    // earlier ones as they were.
    notesDataEasy = std::move(notes->easy);
    notesDataNormal = std::move(notes->normal);
    notesDataAdvance = std::move(notes->advance);
    isLoadBinDone = true;
    return OnLoadFileDone();
}

hr::Status SongController::OnLoadFileDone() {
    hr::Log::Info("OnLoadMusicDone");
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->UpdateMusicLength();
    // Must come before back() below, which is undefined on an empty vector.
    if (notesDataEasy.empty())
        return hr::MakeError("the content has no Easy note, so the song has no length");
    // The list is in note-off order: its last note is the one that ends last.
    GSetting::SongLength = notesDataEasy.back().timeAppear;
    if (!GameController::Instance)
        return hr::MakeError("no run controller to prepare the run");
    hr::Status prepared = GameController::Instance->PrepareGamePlay(notesDataEasy, notesDataNormal, notesDataAdvance);
    if (!prepared)
        return hr::MakeError("the run cannot be prepared: {}", prepared.ErrorMessage());
    return {};
}

// A failed deletion is only logged, so the player still gets the notice.
void SongController::ShowReadError(std::string_view reason, const std::string &fileToDelete) {
    hr::Log::Error("SongController: the song cannot be read: {}", reason);
    hr::Files *files = hr::Services::Get().files;
    if (files && !fileToDelete.empty() && files->Exists(fileToDelete)) {
        if (hr::Status deleted = files->Delete(fileToDelete); !deleted)
            hr::Log::Error("SongController: {}", deleted.ErrorMessage());
        else
            hr::Log::Info("SongController: deleted '{}' so that the next play fetches it again", fileToDelete);
    }
    UISupport::ShowNoticeMessage(LocalizationManager::GetString("READ_ERROR"));
}
