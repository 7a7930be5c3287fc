#pragma once
// SettingUI: the base of windows, the dialogs that belong to their scene and stay alive: a
// window's initialiser calls SettingWindow (again at every opening), fills it and calls ShowUI;
// Close (or HideUI) hides it again. The object with the SettingUI stays active; its child
// "Window" is what shows, moves and hides.
//
// The base declares no virtual operation; subclasses compose the operations below.
//
// Template values (the window component's properties): "windowAnimation": "MOVE" |
// "FADE_MOVE" | "FADE", "windowStartPos": "TOP" | "BOTTOM" | "LEFT" | "RIGHT", "hasBtnClose",
// "needSetBunnyEar", "startPos": [x, y, z], "moveTime" (seconds of game time).

#include "platform/engine/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace hr {
class Button;
class Image;
class PropertyReader;
} // namespace hr

class AniFade;

// How a window shows and hides. Stored in templates: never renumber.
enum class WAnimation : int32_t {
    MOVE = 0,      // slides in from the side of windowStartPos and back out to it
    FADE_MOVE = 1, // slides from wherever it stands to (0, 0, 0), and out to startPos as it is
    FADE = 2,      // every image and text of the window fades together
};
static_assert(static_cast<int>(WAnimation::FADE) == 2, "stored value changed");

// The side a MOVE window comes from. Stored in templates: never renumber.
enum class WStartPos : int32_t { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };
static_assert(static_cast<int>(WStartPos::RIGHT) == 3, "stored value changed");

class SettingUI : public hr::Component {
public:
    hr::Image *background = nullptr; // the window's "Background" once fitted below a cut-out
    hr::Node *window = nullptr;      // the child "Window"; borrowed, it lives as long as this
    WAnimation windowAnimation = WAnimation::MOVE;
    WStartPos windowStartPos = WStartPos::TOP;
    bool hasBtnClose = false;
    bool needSetBunnyEar = false;
    glm::vec3 startPos{0.0f}; // where a MOVE window comes from and returns to
    float moveTime = 0.2f;    // seconds
    hr::Button *btnClose = nullptr;
    AniFade *aniFade = nullptr;

    static void ReadTemplate(SettingUI &window, hr::PropertyReader &values);

    // Prepares the window for an opening (see SettingUI.cpp for the steps).
    void SettingWindow();
    // Activates the window and plays its show animation.
    void ShowUI();
    // Plays the hide animation; the window is inactive at its end.
    void HideUI();
    void Close() { HideUI(); }
    // The click sound, then HideUI; the back key uses it too.
    void BtnClose_Click();
    void FadeInAll();
    // Always from alpha 1; the window is deactivated at the end.
    void FadeOutAll();
    // True while the window is shown (or moving in or out).
    [[nodiscard]] bool IsShown() const;

    hr::Routine _MoveIn(float timer);
    hr::Routine _MoveOut(float timer);

private:
    void FitBelowCutOut();
};
