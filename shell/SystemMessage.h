#pragma once
// The system message popup: a message with a copy button and a close button.

#include "shell/PopupUI.h"

#include <string_view>

namespace hr {
class Text;
}

class SystemMessage : public PopupUI {
public:
    static SystemMessage *instance;

    hr::Text *lbMessage = nullptr;     // the window's "Message"
    hr::Button *btnCopy = nullptr;     // the window's "BtnCopy"
    hr::Button *btnCloseSub = nullptr; // the window's "BtnClose"

    ~SystemMessage() override;

    void Init(std::string_view message);
    void ShowMessage(std::string_view mess);
    void BtnCloseSub_Click();
    // Puts the shown text on the clipboard and hides the copy button (no sound).
    void BtnCopy_Click();
};
