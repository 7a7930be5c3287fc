/*
 * Shows one row of the music file browser and handles a tap on it. Init binds the row's widgets
 * and fills them from an item, which BtnSelect_Click later reads. A file is handed to the import
 * popup through FileSelector's static fields; a folder becomes the profile's current folder, and
 * the selector then loads it.
 */
#include "songs/catalogue/FileObject.h"

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/Ultilities.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/FileSelector.h"

#include <vector>

namespace {

// Gives null without the UI object or its atlas, so the image gets no sprite.
std::shared_ptr<hr::Sprite> UiSprite(std::string_view name) {
    UISupport *ui = UISupport::Instance;
    return ui && ui->uiAtlas ? ui->uiAtlas->GetSprite(name) : nullptr;
}

} // namespace

// The shared list holds plain pointers, so a destroyed row must leave it.
FileObject::~FileObject() { std::erase(GSetting::AllFileObject, this); }

void FileObject::Init(const FileObjectItem &item) {
    lbName = Bind<hr::Text>("1.lb");
    imgIcon = Bind<hr::Image>("0.icon");
    imgBackground = node().GetComponent<hr::Image>();
    btnSelect = node().GetComponent<hr::Button>();
    // Init can run again for another item; isLoaded keeps a second listener from making one tap
    // count twice.
    if (btnSelect && !isLoaded) {
        btnSelect->onClick.AddListener(this, [this] { BtnSelect_Click(); });
        isLoaded = true;
    }
    itemInfor = item;
    if (imgIcon) {
        std::string_view icon = "icon_folder";
        if (item.Type == FileObjectType::File)
            icon = "icon_cd";
        else if (item.Name == kUpName)
            icon = "icon_folder_back";
        imgIcon->sprite = UiSprite(icon);
    }
    if (imgBackground)
        imgBackground->sprite = UiSprite("btn_unlocked");
    if (lbName)
        lbName->text = FileSelector::CutName(item.Name, kNameCharacters);
}

void FileObject::BtnSelect_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (itemInfor.Type == FileObjectType::File) {
        FileSelector::selectedSong = itemInfor.Name;
        FileSelector::selectedSongPath = itemInfor.Path;
        UISupport::ShowPopup(UISupport::POPUP_IMPORT_MUSIC, 0.0f);
        return;
    }
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        hr::Log::Error("FileObject::BtnSelect_Click: no profile to keep the folder in");
        return;
    }
    profile->SetCurrentFolderPath(itemInfor.Path);
    if (itemInfor.Name == kUpName) {
        if (itemInfor.Path.empty())
            return;
        // The row leading up stores its path as plain text ending in a slash, replacing the value
        // set above.
        std::string path = FileSelector::PathOfAddress(itemInfor.Path);
        if (path.empty() || path.back() != '/')
            path += '/';
        profile->SetCurrentFolderPath(path);
    }
    if (FileSelector *selector = FileSelector::Instance)
        if (hr::Status loaded = selector->LoadFolder(); !loaded)
            hr::Log::Error("{}", loaded.ErrorMessage());
}
