/*
 * Offers resume or exit and tells the home screen from a run by which controller exists.
 * HomeController is tested first, so it decides if both are present. Either button lowers
 * isPausePopupShow before acting, and the popup closes even when neither controller exists.
 */
#include "shell/PauseGame.h"

#include "menus/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "run/GameController.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"

PauseGame *PauseGame::instance = nullptr;

PauseGame::~PauseGame() {
    if (instance == this)
        instance = nullptr;
}

void PauseGame::Init() {
    if (!instance)
        instance = this;
    SettingWindow();
    btnResume = Bind<hr::Button>("Window/BtnResume");
    btnExit = Bind<hr::Button>("Window/BtnExit");
    if (btnResume)
        btnResume->onClick.AddListener(this, [this] { BtnResume_Click(); });
    if (btnExit)
        btnExit->onClick.AddListener(this, [this] { BtnExit_Click(); });
    ShowPopup();
    if (UISupport::Instance)
        UISupport::Instance->isPausePopupShow = true;
}

void PauseGame::BtnResume_Click() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport *ui = UISupport::Instance;
    if (ui)
        ui->isPausePopupShow = false;
    // A run is resumed only if isNeedGameResume asks for it; otherwise the button just closes the
    // popup.
    if (!HomeController::Instance && GameController::Instance && ui && ui->isNeedGameResume)
        UISupport::Resume();
    Close();
}

void PauseGame::BtnExit_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (UISupport::Instance)
        UISupport::Instance->isPausePopupShow = false;
    if (HomeController::Instance) {
        hr::Log::Info("Quit App");
        if (hr::Engine *engine = hr::Engine::TryGet())
            engine->Quit();
    } else if (GameController::Instance) {
        // The run's values are reset while its controller is still there, before the scene change
        // is requested.
        GameController::Instance->ResetValue();
        UISupport::LoadLevel(UISupport::SCENE_HOME);
    }
    Close();
}
