/*
 * Shows the selected song's name in a popup and, when the button is pressed, deletes the song's
 * files, drops its catalogue row, saves the catalogue and has the home screen load its songs
 * again. Init stores the row's Path in shownPath, and the click handler works from that alone, not
 * from the selection. A file that cannot be deleted is logged and does not keep the row from being
 * removed.
 */
#include "songs/catalogue/DeleteSong.h"

#include "core/GSetting.h"
#include "menus/HomeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/FileSelector.h"
#include "songs/catalogue/SongItemData.h"

DeleteSong *DeleteSong::instance = nullptr;

DeleteSong::~DeleteSong() {
    if (instance == this)
        instance = nullptr;
}

void DeleteSong::Init() {
    if (!instance)
        instance = this;
    SettingWindow();
    songName = Bind<hr::Text>("Window/3.Name");
    btnDeleteSong = Bind<hr::Button>("Window/4.BtnDelete");
    const int selected = GSetting::SelectedId;
    // Cleared first, so a selection outside the catalogue leaves it empty and a later click
    // removes nothing.
    shownPath.clear();
    std::string name;
    if (selected >= 0 && selected < static_cast<int>(GSetting::ListSong.size())) {
        shownPath = GSetting::ListSong[static_cast<size_t>(selected)].Path;
        name = GSetting::ListSong[static_cast<size_t>(selected)].Name;
    } else {
        hr::Log::Error("DeleteSong::Init: the selection {} is outside the catalogue ({} songs)", selected,
                       GSetting::ListSong.size());
    }
    if (songName)
        songName->text = FileSelector::CutName(name, kNameCharacters);
    if (btnDeleteSong)
        btnDeleteSong->onClick.AddListener(this, [this] { BtnDeleteSong_Click(); });
    ShowPopup();
}

void DeleteSong::BtnDeleteSong_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // An empty path gives -1 without a lookup, which takes the same exit as a song that is gone.
    const int index = shownPath.empty() ? -1 : SongItemData::GetIndexByPath(shownPath);
    if (index < 0) {
        hr::Log::Error("DeleteSong: the song '{}' is no longer in the catalogue; nothing removed", shownPath);
        Close();
        return;
    }
    hr::Files *files = hr::Services::Get().files;
    // The files are named after the Path; one that is not a plain file name names no file of ours.
    if (files && hr::Files::IsPlainFileName(shownPath)) {
        const std::string stem = FileDownloader::StemOf(shownPath);
        // A Path of "a.mp3" has the stem "a", so the two rounds look for "a.mp3" and "a.bin". An
        // error in one round does not stop the other.
        for (std::string_view ext : {FileDownloader::mp3Ext, FileDownloader::binExt}) {
            hr::Result<std::string> path = FileDownloader::SongFilePath(stem, ext);
            if (!path) {
                hr::Log::Error("{}", path.ErrorMessage());
                continue;
            }
            // A missing file is no error: a song whose files are not on the device can still be
            // removed.
            if (files->Exists(*path))
                if (hr::Status deleted = files->Delete(*path); !deleted)
                    hr::Log::Error("{}", deleted.ErrorMessage());
        }
    } else {
        hr::Log::Warning("DeleteSong: '{}' is not a plain file name; no file is deleted", shownPath);
    }
    // `index` holds only for the list as it was just searched, so nothing may reorder the list in
    // between. The row goes before SaveData, so the saved catalogue no longer has it.
    GSetting::ListSong.erase(GSetting::ListSong.begin() + index);
    SongItemData::SaveData();
    if (HomeController *home = HomeController::Instance)
        home->LoadSong(true);
    Close();
}
