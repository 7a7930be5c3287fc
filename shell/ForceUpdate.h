#pragma once
// The update prompt, opened by the home screen when a newer version is announced. The remote
// ForceUpdate decides whether it can be closed: 1 shows the close button, 2 hides it (the store
// button leaves the popup open).

#include "shell/PopupUI.h"

#include <string>

class ForceUpdate : public PopupUI {
public:
    static ForceUpdate *instance;

    hr::Button *btnUpdate = nullptr;   // the window's "BtnUpdate"
    hr::Button *btnCloseSub = nullptr; // the window's "BtnClose"

    ~ForceUpdate() override;

    void Init();
    // Shows the header again and opens the store page; the popup stays.
    void BtnUpdate_Click();
    void BtnCloseSub_Click();
    // The application's store page (UISupport::GetAppUrl).
    [[nodiscard]] static std::string GetAppUrl();
};
