#pragma once
// The pause popup, opened by the back key: Resume goes on with a run paused by the key, Exit
// quits the application on the home screen and leaves a run for the home screen. UISupport's
// isPausePopupShow is set from the initialiser until one of the two is pressed.

#include "shell/PopupUI.h"

class PauseGame : public PopupUI {
public:
    static PauseGame *instance;

    hr::Button *btnResume = nullptr; // the window's "BtnResume"
    hr::Button *btnExit = nullptr;   // the window's "BtnExit"

    ~PauseGame() override;

    void Init();
    void BtnResume_Click();
    void BtnExit_Click();
};
