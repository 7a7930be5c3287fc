#pragma once
// The credits popup "Credit", opened from the settings panel through the popup factory: the
// credits (text of the template), the application version, and a second pair of the hidden tap
// targets of the settings panel: a tap counter that only logs and the content-source switch,
// whose sixth tap goes to the application's ContentSourceSwitch (the wait for the content list
// belongs to that switch, so closing the popup before the answer comes loses nothing). A tap
// anywhere on the window closes the popup: its content ("Container") slides up out of the screen,
// then the popup closes through the popup base.
//
// Template: "Window" (the backdrop, with a Button: the close target) / "Container" with
// "Version" (a text), "BtnSwitchContentMode" and "BtnShowFirebaseId" (hidden buttons).

#include "platform/engine/Routine.h"
#include "shell/PopupUI.h"

#include <cstdint>

namespace hr {
class Button;
class Node;
class Text;
} // namespace hr

class Credit : public PopupUI {
public:
    hr::Node *container = nullptr;
    hr::Button *btnCloseSub = nullptr;
    hr::Text *lbVersion = nullptr;
    hr::Button *btnShowFirebaseId = nullptr;
    int32_t countShowFirebaseId = 0;
    hr::Button *btnSwitchContentMode = nullptr;
    int32_t countSwitchContentMode = 0;

    // Binds the two tap targets (when the popup is created).
    void Awake() override;
    void Init();
    void BtnCloseSub_Click();
    void animationIn(float timer);
    void animationOut(float timer);
    void BtnShowFirebaseId_Click();
    void BtnSwitchContentMode_Click();

private:
    bool closing_ = false;
    hr::RoutineHandle slide_;
};
