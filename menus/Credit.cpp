/*
 * Shows the application version, slides the credits in and out and hands the taps on two buttons
 * to ContentSourceSwitch. Awake binds those two; Init binds the rest, hides the container, starts
 * the slide in and shows the popup. Both slides pass slide_ on, so the slide out stops a slide in
 * that is still running.
 */
#include "menus/Credit.h"

#include "menus/ContainerSlide.h"
#include "platform/engine/Node.h"
#include "platform/services/Device.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/ContentSourceSwitch.h"
#include "songs/audio/SoundManager.h"

void Credit::Awake() {
    btnShowFirebaseId = Bind<hr::Button>("Window/Container/BtnShowFirebaseId");
    btnSwitchContentMode = Bind<hr::Button>("Window/Container/BtnSwitchContentMode");
    if (btnShowFirebaseId)
        btnShowFirebaseId->onClick.AddListener(this, [this] { BtnShowFirebaseId_Click(); });
    if (btnSwitchContentMode)
        btnSwitchContentMode->onClick.AddListener(this, [this] { BtnSwitchContentMode_Click(); });
}

void Credit::Init() {
    // 1.
    SettingWindow();
    if (window) {
        glm::vec3 p = window->LocalPosition();
        p.y = 0;
        window->SetLocalPosition(p);
    }
    // 2.
    container = Bind<hr::Node>("Window/Container");
    container_slide::Hide(container);
    // The close button is the Button on the backdrop itself, not a child of the container.
    btnCloseSub = Bind<hr::Button>("Window");
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    // 3.
    lbVersion = Bind<hr::Text>("Window/Container/Version");
    if (lbVersion) {
        hr::Device *device = hr::Services::Get().device;
        // Without a device service the label is a bare "V".
        lbVersion->text = "V" + (device ? device->ApplicationVersion() : std::string());
    }
    // 4.
    animationIn(moveTime);
    ShowPopup();
}

void Credit::BtnCloseSub_Click() {
    if (closing_)
        return;
    // Stays set, so only the first tap starts the slide out.
    closing_ = true;
    SoundManager::Play(SoundKey::CLICK);
    animationOut(moveTime);
}

void Credit::animationIn(float timer) { slide_ = container_slide::Start(*this, slide_, container, true, timer); }

void Credit::animationOut(float timer) {
    slide_ = container_slide::Start(*this, slide_, container, false, timer, [this] { Close(); });
}

// The count is a field of the popup, so a newly made popup counts from 0.
void Credit::BtnShowFirebaseId_Click() { ContentSourceSwitch::TapCounter(countShowFirebaseId); }

void Credit::BtnSwitchContentMode_Click() { ContentSourceSwitch::TapSwitch(countSwitchContentMode); }
