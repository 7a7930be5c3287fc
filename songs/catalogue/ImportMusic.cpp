/*
 * Replaces the files of the Level 0 song with an MP3 picked in the browser and the content file
 * beside it. Init binds the popup and shows the name held in FileSelector::selectedSong.
 * BtnImport_Click checks the sources and derives the targets before it deletes the old files and
 * requests both copies. Update then waits for the two done flags and closes the popup through
 * ReadAudioFileDone. A check that fails on the way closes it through Stop with a notice.
 */
#include "songs/catalogue/ImportMusic.h"

#include "core/GSetting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/NoticeMessage.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/FileSelector.h"
#include "songs/catalogue/Song.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>
#include <cctype>

ImportMusic *ImportMusic::instance = nullptr;

ImportMusic::~ImportMusic() {
    if (instance == this)
        instance = nullptr;
}

// "/a/X.MP3" gives "/a/X.bin", and "a.mp3.mp3" gives "a.mp3.bin" because only the last four
// characters are looked at.
std::string ImportMusic::ContentFileOf(std::string_view audioPath) {
    constexpr std::string_view kAudio = ".mp3";
    if (audioPath.size() < kAudio.size())
        return {};
    std::string_view tail = audioPath.substr(audioPath.size() - kAudio.size());
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of non-ASCII names can be.
    if (!std::equal(tail.begin(), tail.end(), kAudio.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
        return {};
    return std::string(audioPath.substr(0, audioPath.size() - kAudio.size())) + std::string(FileDownloader::binExt);
}

// Both paths come from one stem, so the audio and content files stay a pair. The name is checked
// first because the caller deletes and overwrites what is returned.
hr::Result<ImportMusic::Targets> ImportMusic::ImportTargets(const Song &song) {
    if (!hr::Files::IsPlainFileName(song.Path))
        return hr::MakeError("ImportMusic: the song's Path '{}' is not a plain file name", song.Path);
    const std::string stem = FileDownloader::StemOf(song.Path);
    hr::Result<std::string> mp3 = FileDownloader::SongFilePath(stem, FileDownloader::mp3Ext);
    if (!mp3)
        return mp3.GetError();
    hr::Result<std::string> bin = FileDownloader::SongFilePath(stem, FileDownloader::binExt);
    if (!bin)
        return bin.GetError();
    return Targets{std::move(*mp3), std::move(*bin)};
}

void ImportMusic::Init() {
    if (!instance)
        instance = this;
    SettingWindow();
    songName = Bind<hr::Text>("Window/3.Name");
    btnImport = Bind<hr::Button>("Window/4.BtnImport");
    rotateCircle = BindNode("Window/5.RotateCircle");
    lbStatus = Bind<hr::Text>("Window/6.LbStatus");
    if (songName)
        songName->text = FileSelector::CutName(FileSelector::selectedSong, kNameCharacters);
    if (btnImport) {
        // Shown again here because BtnImport_Click hides it.
        btnImport->node().SetActive(true);
        btnImport->onClick.AddListener(this, [this] { BtnImport_Click(); });
    }
    if (rotateCircle)
        rotateCircle->SetActive(false);
    if (btnClose)
        btnClose->node().SetActive(true);
    if (lbStatus)
        lbStatus->text.clear();
    ShowPopup();
}

void ImportMusic::Stop(std::string_view text) {
    Close();
    UISupport::ShowNoticeMessage(text);
}

void ImportMusic::Stop(NoticeMessageId notice) {
    Close();
    UISupport::ShowNoticeMessage(notice);
}

void ImportMusic::BtnImport_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // Hidden at once so that a second click cannot start another import over the running one.
    if (btnImport)
        btnImport->node().SetActive(false);
    isImporting = true;
    // Both flags go down before any copy is requested; a true left from an earlier import would
    // let Update report this one as done too early.
    isImportMp3Done = false;
    isImportBinDone = false;
    if (lbStatus)
        lbStatus->text = "LOADING MP3 FILE...";
    hr::Files *files = hr::Services::Get().files;
    const std::string &audio = FileSelector::selectedSongPath;
    if (!files || audio.empty() || !files->Exists(audio)) {
        isImporting = false;
        Stop("MISSING MP3 FILE!");
        return;
    }
    // Only the final extension is swapped: "X.MP3" looks for "X.bin", never for itself.
    const std::string content = ContentFileOf(audio);
    if (content.empty() || !files->Exists(content)) {
        isImporting = false;
        Stop("MISSING BIN FILE!");
        return;
    }
    // Both ends of the range are checked before the index is used on ListSong, which also covers
    // an empty catalogue.
    const int index = SongItemData::GetIndexByLevel(0);
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
        hr::Log::Error("ImportMusic: the catalogue has no Level 0 song to import over");
        isImporting = false;
        Stop(NoticeMessageId::FAILED_LOAD_FILE);
        return;
    }
    hr::Result<Targets> targets = ImportTargets(GSetting::ListSong[static_cast<size_t>(index)]);
    if (!targets) {
        hr::Log::Error("{}", targets.ErrorMessage());
        isImporting = false;
        Stop(NoticeMessageId::FAILED_LOAD_FILE);
        return;
    }
    // Deletion starts only after every check has passed, so the failures above leave the old pair
    // in place. A failed delete is logged and the copy is still requested.
    for (const std::string &target : {targets->mp3, targets->bin})
        if (hr::Status deleted = files->Delete(target); !deleted)
            hr::Log::Warning("{}", deleted.ErrorMessage());
    UISupport::CopyFile(audio, targets->mp3);
    UISupport::CopyFile(content, targets->bin);
}

// The flags are lowered before the popup closes, so one import is reported once even if Update
// runs again. One finished copy alone does nothing.
void ImportMusic::Update(float) {
    if (isImporting && isImportMp3Done && isImportBinDone) {
        isImporting = isImportMp3Done = isImportBinDone = false;
        ReadAudioFileDone();
    }
}

void ImportMusic::ReadAudioFileDone() {
    if (lbStatus)
        lbStatus->text = "DONE!";
    Stop("IMPORT FILE DONE!");
}

void ImportMusic::ImportFailed() {
    if (lbStatus)
        lbStatus->text = "FAILED!";
    hr::Log::Info("Import Failed!");
    Stop(NoticeMessageId::FAILED_LOAD_FOLDER);
}
