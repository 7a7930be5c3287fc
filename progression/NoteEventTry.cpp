/*
 * Runs the popup that ends a try. Init binds its parts, fills them from the remote entry whose
 * path matches the prize record, keeps that entry's product id for the buy button, then opens and
 * darkens the background. The label and picture helpers are static and work on the popup or window
 * they are given, so another popup can use them. God mode is tracked by one static flag:
 * StartTryGodMode sets it, and the end of the darkening, OnDestroy or a direct EndTryGodMode
 * clears it.
 */
#include "progression/NoteEventTry.h"

#include "core/GSetting.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/services/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "shell/AniFade.h"
#include "shell/UISupport.h"

#include <algorithm>

namespace {

constexpr std::string_view kPlainPicture = "bg_popup_note_event_normal";

void SetPicture(hr::Node *window, const std::string &name) {
    hr::Node *node = window ? window->Find("Background") : nullptr;
    hr::Image *image = node ? node->GetComponent<hr::Image>() : nullptr;
    UISupport *ui = UISupport::Instance;
    if (image && ui && ui->eventAtlas)
        image->sprite = ui->eventAtlas->GetSprite(name);
}

void SetText(hr::Text *text, const std::string &value) {
    if (text)
        text->text = value;
}

} // namespace

NoteEventTry::NoteEventTry() {
    if (!instance)
        instance = this;
}

NoteEventTry::~NoteEventTry() {
    // A popup that does not hold the instance must not clear the one that does.
    if (instance == this)
        instance = nullptr;
}

void NoteEventTry::OnDestroy() { EndTryGodMode(); }

void NoteEventTry::StartTryGodMode() {
    // If god mode is on already, isTryGodMode_ stays as it is. The flag marks who turned the mode
    // on, and EndTryGodMode switches it off on that evidence alone.
    if (GSetting::IsGodMode)
        return;
    GSetting::IsGodMode = true;
    isTryGodMode_ = true;
}

void NoteEventTry::EndTryGodMode() {
    if (!isTryGodMode_)
        return;
    isTryGodMode_ = false;
    GSetting::IsGodMode = false;
}

std::string NoteEventTry::PictureOf(const std::string &background) {
    // For example, "rain" gives "bg_popup_note_event_rain", while "theme_3" and an empty value
    // give the plain picture.
    if (background.empty() || background.find("theme_") != std::string::npos)
        return std::string(kPlainPicture);
    return "bg_popup_note_event_" + background;
}

NoteEventTry::SongLabels NoteEventTry::BindSongLabels(PopupUI &popup) {
    SongLabels labels{popup.Bind<hr::Text>("Window/SongName"), popup.Bind<hr::Text>("Window/SongNameShadow"),
                      popup.Bind<hr::Text>("Window/SongAuthor")};
    if (popup.aniFade) {
        if (popup.background)
            std::erase(popup.aniFade->listImage, hr::Ref<hr::Image>(popup.background));
        if (labels.shadow)
            std::erase(popup.aniFade->listText, hr::Ref<hr::Text>(labels.shadow));
    }
    return labels;
}

std::string NoteEventTry::ShowPrizeSong(hr::Node *window, const SongLabels &labels) {
    // The plain picture and blank labels are set first, so the early returns below leave a neutral
    // window and not the template's own text.
    SetPicture(window, std::string(kPlainPicture));
    for (hr::Text *label : {labels.name, labels.shadow, labels.author})
        SetText(label, "");
    const std::optional<Song> &prize = GSetting::EventSongUnlocking;
    if (!prize || prize->Path.empty()) {
        hr::Log::Warning("NoteEventTry: there is no prize song; the popup shows none");
        return {};
    }
    const hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (!events.is_array()) {
        hr::Log::Warning("NoteEventTry: SongEvent is not a JSON array; the prize song is not shown");
        return {};
    }
    for (const hr::Json &entry : events) {
        // An entry without a readable path compares as empty, and the prize path is known not to
        // be empty here, so such an entry cannot match by accident.
        if (!entry.is_object() || hr::JsonGet<std::string>(entry, "path").ValueOr("") != prize->Path)
            continue;
        const std::string songName = hr::JsonGet<std::string>(entry, "name").ValueOr("");
        SetText(labels.name, songName);
        SetText(labels.shadow, songName);
        SetText(labels.author, hr::JsonGet<std::string>(entry, "author").ValueOr(""));
        const std::string background = hr::JsonGet<std::string>(entry, "background").ValueOr("");
        if (background.find("theme_") == std::string::npos) {
            hr::Log::Info("bg_popup_note_event_{}", background);
            SetPicture(window, PictureOf(background));
        }
        return hr::JsonGet<std::string>(entry, "iap").ValueOr("");
    }
    return {};
}

void NoteEventTry::Init() {
    SettingWindow();
    if (!instance)
        instance = this;
    const SongLabels labels = BindSongLabels(*this);
    txtSongName = labels.name;
    txtSongNameShadow = labels.shadow;
    txtSongAuthor = labels.author;
    btnJoinEvent = Bind<hr::Button>("Window/BtnJoinEvent");
    btnUnlock = Bind<hr::Button>("Window/BtnUnlock");
    btnCloseSub = Bind<hr::Button>("Window/0.BtnClose");
    iap = ShowPrizeSong(window, labels);
    if (btnJoinEvent)
        btnJoinEvent->onClick.AddListener(this, [this] { BtnJoinEvent_Click(); });
    if (btnUnlock)
        btnUnlock->onClick.AddListener(this, [this] { BtnUnlock_Click(); });
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    ShowPopup();
    StartRoutine(_Darken(moveTime));
}

hr::Routine NoteEventTry::_Darken(float duration) {
    if (background) {
        // With no duration the background starts at its final darkness and the loop is skipped,
        // which also avoids dividing by zero.
        background->color = glm::vec4(0, 0, 0, duration <= 0 ? kDarkAlpha : 0.0f);
        if (duration > 0) {
            for (float t = 0;; t += hr::Time::deltaTime() / duration) {
                if (t >= 1.0f)
                    break;
                // The alpha grows evenly with time: halfway through, t is 0.5 and the alpha 0.45.
                // The line after the loop sets the exact final value.
                background->SetAlpha(kDarkAlpha * std::min(t, 1.0f));
                co_await hr::NextFrame{};
            }
        }
        background->SetAlpha(kDarkAlpha);
    }
    // During a run, god mode lasts until the background is dark. Without a GameController it is
    // left for OnDestroy to end.
    if (GameController::Instance)
        EndTryGodMode();
}

void NoteEventTry::BtnJoinEvent_Click() {
    moveTime = 0.2f;
    Close();
    UISupport::ShowPopup(UISupport::POPUP_NOTE_EVENT_UI, 0);
}

void NoteEventTry::BtnUnlock_Click() {
    hr::Log::Info("NoteEventTry: buy '{}'", iap);
    if (!iap.empty())
        UISupport::BuyEventSong(iap);
}

void NoteEventTry::BtnCloseSub_Click() {
    moveTime = 0.2f;
    Close();
    // Over a run, closing leads to the home scene; elsewhere the popup just closes.
    if (GameController::Instance)
        UISupport::LoadLevel(UISupport::SCENE_HOME);
}
