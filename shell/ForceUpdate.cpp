/*
 * Sets up the update prompt and handles its two buttons. Init binds the buttons, hides the header
 * and applies the remote mode before it shows the popup. Both click handlers bring the header
 * back, but only the close handler closes the popup.
 */
#include "shell/ForceUpdate.h"

#include "core/RemoteCfg.h"
#include "platform/engine/Node.h"
#include "platform/services/Device.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"

ForceUpdate *ForceUpdate::instance = nullptr;

namespace {

void OpenStorePage() {
    // Without an address or a device service the click opens nothing.
    const std::string url = ForceUpdate::GetAppUrl();
    hr::Device *device = hr::Services::Get().device;
    if (!url.empty() && device)
        device->OpenUrl(url);
}

} // namespace

ForceUpdate::~ForceUpdate() {
    if (instance == this)
        instance = nullptr;
}

void ForceUpdate::Init() {
    // The first prompt keeps the pointer; a second one does not take it over.
    if (!instance)
        instance = this;
    SettingWindow();
    btnUpdate = Bind<hr::Button>("Window/BtnUpdate");
    btnCloseSub = Bind<hr::Button>("Window/BtnClose");
    if (btnUpdate)
        btnUpdate->onClick.AddListener(this, [this] { BtnUpdate_Click(); });
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    UISupport::ShowHeader(false);
    const int mode = RemoteCfg::GetInt(RemoteKey::ForceUpdate);
    // Another mode leaves the button as the window has it.
    if (btnCloseSub && (mode == 1 || mode == 2))
        btnCloseSub->node().SetActive(mode == 1);
    ShowPopup();
}

void ForceUpdate::BtnUpdate_Click() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::ShowHeader(true);
    OpenStorePage();
}

void ForceUpdate::BtnCloseSub_Click() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::ShowHeader(true);
    Close();
}

std::string ForceUpdate::GetAppUrl() { return UISupport::GetAppUrl(); }
