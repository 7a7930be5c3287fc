#pragma once
// PopupUI: the base of popups, the short-lived dialogs that UISupport creates from a template
// under its popup layer. A popup shows itself with a slide or a fade and is destroyed (or, where
// its template says so, deactivated) once it has closed.
//
// The base declares no virtual operation. A popup's initialiser calls SettingWindow, fills its
// own content, then calls ShowPopup; its own buttons end with Close. Every timed sequence runs on
// the popup's object, so destroying or deactivating it ends the ones still running.
//
// Template values (the popup component's properties): "animate": "SLIDEDOWN" | "FADEIN" |
// "NONE", "hasBtnClose", "destroyOnClose", "moveTime" (seconds of game time).
//
// The window's resting place is the local position (0, 0, 0); a sliding window waits at
// GSetting::TopPos.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace hr {
class Button;
class Image;
class PropertyReader;
} // namespace hr

class AniFade;

// How a popup shows and closes. Stored in templates: never renumber.
enum class PopUpAnimate : int32_t {
    SLIDEDOWN = 0, // the window slides between TopPos and (0, 0, 0) while its image fades
    FADEIN = 1,    // every image and text of the window fades together; the window stays put
    NONE = 2,      // no animation
};
static_assert(static_cast<int>(PopUpAnimate::NONE) == 2, "stored value changed");

class PopupUI : public hr::Component {
public:
    PopUpAnimate animate = PopUpAnimate::SLIDEDOWN;
    // The child "Window" and the image on it; borrowed, they live as long as the popup.
    hr::Node *window = nullptr;
    hr::Image *background = nullptr;
    // The window's child "0.BtnClose", wired to Close when hasBtnClose.
    hr::Button *btnClose = nullptr;
    bool hasBtnClose = true;
    bool destroyOnClose = true;
    float moveTime = 0.3f; // seconds of every show and close animation
    AniFade *aniFade = nullptr;

    // Reads the template values (see the top of this file).
    static void ReadTemplate(PopupUI &popup, hr::PropertyReader &values);

    // Finds the window, its image and (when hasBtnClose) the close button, which it wires to
    // Close; gives a FADEIN window its fader.
    void SettingWindow();
    // Scale 1 and the open animation of `animate`.
    void ShowPopup();
    // The close animation, then the popup goes after moveTime (at once for NONE); no sound.
    void Close();
    // The click sound, then as Close, except that NONE also waits moveTime.
    void BtnClose_Click();
    // As BtnClose_Click without the sound.
    void CloseWithoutDisableBackground();

private:
    hr::Routine Fade(hr::Image *image, float startAlpha, float endAlpha, float timer);
    hr::Routine Move(hr::Node *transform, glm::vec3 startPos, glm::vec3 endPos, float timer);
    // Waits `delay` seconds of game time, then destroys or deactivates the popup.
    hr::Routine CheckDestroy(float delay);
    void FadeInAll();
    void FadeOutAll();
    void CloseAfter(float noneDelay);
};
