/*
 * Shows the prize song in a popup while snow falls, and either plays it or leads the player to the
 * home scene. Init binds the template's parts, wires the two buttons and opens the window. The
 * snow sits on the shared FlatEffect layer, not in this popup, so both ways out have to switch it
 * off themselves before closing.
 */
#include "progression/UnlockEventSong.h"

#include "core/GSetting.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/NoteEventTry.h"
#include "progression/NoteEventUI.h"
#include "run/GameController.h"
#include "shell/FlatEffect.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"

namespace {

void Snow(bool shown) {
    if (FlatEffect *layer = FlatEffect::Instance; layer && layer->snowDrop)
        layer->snowDrop->SetActive(shown);
}

} // namespace

void UnlockEventSong::Init() {
    SettingWindow();
    const NoteEventTry::SongLabels labels = NoteEventTry::BindSongLabels(*this);
    txtSongName = labels.name;
    txtSongNameShadow = labels.shadow;
    txtSongAuthor = labels.author;
    btnPlay = Bind<hr::Button>("Window/BtnPlay");
    btnCloseSub = Bind<hr::Button>("Window/0.BtnClose");
    if (btnPlay)
        btnPlay->onClick.AddListener(this, [this] { BtnPlay_Click(); });
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    (void)NoteEventTry::ShowPrizeSong(window, labels);
    Snow(true);
    ShowPopup();
}

void UnlockEventSong::BtnPlay_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // A live home screen is preferred; the game scene is left only when there is none.
    if (HomeController *home = HomeController::Instance)
        home->PlaySong(GSetting::NoteEventUnlockSong, true);
    else if (GameController::Instance)
        UISupport::LoadLevel(UISupport::SCENE_HOME);
    // The event popup can still be open behind this one, so it is closed as well.
    if (NoteEventUI *event = NoteEventUI::instance)
        event->Close();
    Snow(false);
    Close();
}

void UnlockEventSong::BtnCloseSub_Click() {
    Snow(false);
    Close();
}
