#pragma once
// The language popup "ChooseLanguage", opened from the settings panel through the popup factory.
// It lists the ten offered languages; a pick stores the language and rebuilds the translation
// table at once (every LocalizedText label changes with it), marks the pick and leaves the popup
// open. Its content ("Container") slides in from above the screen and out again; the popup closes
// through the popup base when the slide out ends, and a close over the settings panel redraws the
// panel's own texts.
//
// Template: "Window" (the dimmed backdrop) / "Container" with "BtnClose", "Flags" (the buttons'
// parent) and the hidden "Item", the template of a language button, with "Bg" (an image) and
// "Lb" (a text).

#include "core/Language.h"
#include "platform/engine/Routine.h"
#include "shell/PopupUI.h"

#include <glm/vec4.hpp>
#include <vector>

namespace hr {
class Button;
class Node;
} // namespace hr

class ChooseLanguage : public PopupUI {
public:
    hr::Node *container = nullptr;
    hr::Button *btnCloseSub = nullptr;
    std::vector<hr::Button *> listLanguage;
    std::vector<Language> languages;
    glm::vec4 colorEnable{1.0f};
    glm::vec4 colorDisable{1.0f};
    hr::Node *parent = nullptr;
    hr::Node *item = nullptr;

    void Init();
    [[nodiscard]] static std::vector<Language> GetAvailable();
    // Marks the profile's language among the buttons.
    void Load();
    void SelectLanguage(Language language);
    void BtnCloseSub_Click();
    void animationIn(float timer);
    void animationOut(float timer);

private:
    bool closing_ = false;
    hr::RoutineHandle slide_;
};
