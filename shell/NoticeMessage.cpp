/*
 * Shows one text and decides what follows when its button is pressed. ShowMessage records either
 * an id or NONE with a free text. BtnCloseSub_Click switches on the id first and compares the
 * shown text only for NONE. Init has to run before ShowMessage, because it binds the label and
 * empties it.
 */
#include "shell/NoticeMessage.h"

#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ContinuePlay.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/FileSelector.h"

#include <span>

NoticeMessage *NoticeMessage::instance = nullptr;

NoticeMessage::~NoticeMessage() {
    if (instance == this)
        instance = nullptr;
}

void NoticeMessage::Init() {
    if (!instance)
        instance = this;
    SettingWindow();
    lbMessage = Bind<hr::Text>("Window/2.Message");
    if (lbMessage)
        lbMessage->text.clear();
    btnCloseSub = Bind<hr::Button>("Window/0.BtnClose");
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    ShowPopup();
}

// The id's name serves as the localization key: id 3 looks up "NOT_ENOUGH_LIVE". The name table
// must therefore keep the order of the enum.
void NoticeMessage::ShowMessage(NoticeMessageId id) {
    messageId = id;
    if (lbMessage)
        lbMessage->text = LocalizationManager::GetString(EnumName(std::span(kNoticeMessageIdNames), id));
}

void NoticeMessage::ShowMessage(std::string_view mess) {
    // Clears the id of an earlier message, which would otherwise choose the follow-up for this
    // text.
    messageId = NoticeMessageId::NONE;
    if (lbMessage)
        lbMessage->text = std::string(mess);
}

std::string NoticeMessage::Message() const { return lbMessage ? lbMessage->text : std::string(); }

void NoticeMessage::BtnCloseSub_Click() {
    SoundManager::Play(SoundKey::CLICK);
    const std::string text = Message();
    ContinuePlay *offer = ContinuePlay::instance;
    switch (messageId) {
    case NoticeMessageId::NOT_ENOUGH_LIVE: {
        // Read before closing, so the decision does not depend on what closing does.
        const bool toTreasure = GSetting::IsNeedShowTreasureShop;
        Close();
        if (toTreasure)
            UISupport::LoadLevel(UISupport::SCENE_HOME);
        return;
    }
    case NoticeMessageId::NOT_ENOUGH_DIAMON:
        if (offer) {
            // The offer gets this popup's own moveTime, the same time the notice takes to leave.
            offer->ShowWindow(moveTime);
            offer->isShowNotice = false;
            CloseWithoutDisableBackground();
        } else {
            Close();
        }
        return;
    case NoticeMessageId::NONE:
        break;
    default:
        Close();
        return;
    }
    // Free texts, compared with the texts of the current language.
    if (text == kImportDone) {
        if (FileSelector *browser = FileSelector::Instance)
            browser->Close();
        if (HomeController::Instance)
            HomeController::Instance->BtnHome_Click();
    } else if (text == LocalizationManager::GetString("REWARD_VIDEO_UNAVAILABLE") ||
               text == LocalizationManager::GetString("REWARD_VIDEO_SKIP") ||
               text.find("VideoError:") != std::string::npos) {
        // Reached by an exact match with either localized text, or by "VideoError:" anywhere in
        // the text, so any detail around that marker does not matter.
        if (offer)
            offer->isContinueClick = false;
    } else if (text == LocalizationManager::GetString("DOWNLOAD_ERROR") ||
               text == LocalizationManager::GetString("DISK_FULL") ||
               text == LocalizationManager::GetString("READ_ERROR")) {
        if (UISupport::Instance && UISupport::Instance->TutorialBackground)
            UISupport::Instance->TutorialBackground->node().SetActive(false);
        UISupport::LoadLevel(UISupport::SCENE_HOME);
    }
    // Free texts that match nothing above arrive here directly and simply close.
    Close();
}
