/*
 * Shows one message in a popup that the player can copy or close. Init puts the text into the
 * window's label, connects the two buttons and then opens the popup; ShowMessage can replace the
 * text later. The label itself holds the message, and copying reads it back from there.
 */
#include "shell/SystemMessage.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Device.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "songs/audio/SoundManager.h"

SystemMessage *SystemMessage::instance = nullptr;

SystemMessage::~SystemMessage() {
    if (instance == this)
        instance = nullptr;
}

void SystemMessage::Init(std::string_view message) {
    // The first popup keeps the pointer, and the destructor clears it only when it is that popup's
    // own, so closing a second one does not lose the first.
    if (!instance)
        instance = this;
    SettingWindow();
    hr::Log::Info("Vao day ko?");
    lbMessage = Bind<hr::Text>("Window/Message");
    if (lbMessage)
        lbMessage->text = std::string(message);
    btnCloseSub = Bind<hr::Button>("Window/BtnClose");
    btnCopy = Bind<hr::Button>("Window/BtnCopy");
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    if (btnCopy)
        btnCopy->onClick.AddListener(this, [this] { BtnCopy_Click(); });
    ShowPopup();
}

void SystemMessage::ShowMessage(std::string_view mess) {
    hr::Log::Info("{}", mess);
    if (lbMessage)
        lbMessage->text = std::string(mess);
}

void SystemMessage::BtnCloseSub_Click() {
    SoundManager::Play(SoundKey::CLICK);
    Close();
}

void SystemMessage::BtnCopy_Click() {
    if (hr::Device *device = hr::Services::Get().device; device && lbMessage)
        device->SetClipboard(lbMessage->text);
    if (btnCopy)
        btnCopy->node().SetActive(false);
}
