/*
 * Gives popups their shared opening and closing. SettingWindow finds the parts and must come
 * before ShowPopup, which places the window and starts the entry animation. The closing methods
 * meet in CloseAfter, which runs the exit animation beside a separate CheckDestroy routine timed
 * to remove the popup when the animation ends.
 */
#include "shell/PopupUI.h"

#include "core/GSetting.h"
#include "platform/engine/Node.h"
#include "platform/engine/PropertyReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/AniFade.h"
#include "shell/Tween.h"
#include "songs/audio/SoundManager.h"

void PopupUI::ReadTemplate(PopupUI &popup, hr::PropertyReader &values) {
    popup.animate = values.Choice<PopUpAnimate>(
        "animate", popup.animate,
        {{"SLIDEDOWN", PopUpAnimate::SLIDEDOWN}, {"FADEIN", PopUpAnimate::FADEIN}, {"NONE", PopUpAnimate::NONE}});
    popup.hasBtnClose = values.Bool("hasBtnClose", popup.hasBtnClose);
    popup.destroyOnClose = values.Bool("destroyOnClose", popup.destroyOnClose);
    popup.moveTime = values.Float("moveTime", popup.moveTime);
}

// Can be called again: the tests on btnClose and aniFade prevent a second listener or fader.
// Without a "Window" child nothing is bound.
void PopupUI::SettingWindow() {
    window = Bind<hr::Node>("Window");
    if (!window)
        return;
    background = window->GetComponent<hr::Image>();
    if (hasBtnClose && !btnClose) {
        btnClose = Bind<hr::Button>("Window/0.BtnClose");
        if (btnClose)
            btnClose->onClick.AddListener(this, [this] { Close(); });
    }
    if (animate == PopUpAnimate::FADEIN && !aniFade)
        aniFade = window->AddComponent<AniFade>()->Init();
}

// The window is placed before the routines start, so a sliding popup does not first appear at its
// resting place. With NONE it stays where it is.
void PopupUI::ShowPopup() {
    if (window) {
        if (animate == PopUpAnimate::FADEIN)
            window->SetLocalPosition(glm::vec3(0.0f));
        else if (animate == PopUpAnimate::SLIDEDOWN)
            window->SetLocalPosition(GSetting::TopPos);
    }
    node().SetLocalScale(glm::vec3(1.0f));
    if (animate == PopUpAnimate::FADEIN) {
        FadeInAll();
    } else if (animate == PopUpAnimate::SLIDEDOWN) {
        StartRoutine(Fade(background, 0.0f, 1.0f, moveTime));
        StartRoutine(Move(window, GSetting::TopPos, glm::vec3(0.0f), moveTime));
    }
}

// The zero matters only for NONE, as the animated kinds wait moveTime. With NONE and a moveTime of
// 0.3, this waits 0 s and BtnClose_Click 0.3 s.
void PopupUI::Close() { CloseAfter(0.0f); }

void PopupUI::BtnClose_Click() {
    SoundManager::Play(SoundKey::CLICK);
    CloseAfter(moveTime);
}

void PopupUI::CloseWithoutDisableBackground() { CloseAfter(moveTime); }

void PopupUI::CloseAfter(float noneDelay) {
    if (!IsActiveAndEnabled())
        return; // already deactivated by an earlier close: nothing left to animate or wait for
    switch (animate) {
    case PopUpAnimate::FADEIN:
        FadeOutAll();
        StartRoutine(CheckDestroy(moveTime));
        break;
    case PopUpAnimate::SLIDEDOWN:
        // Fades from the present alpha, so closing at 0.5 during the opening goes from 0.5 to 0
        // without a jump to 1.
        StartRoutine(Fade(background, background ? background->color.a : 0.0f, 0.0f, moveTime));
        StartRoutine(Move(window, glm::vec3(0.0f), GSetting::TopPos, moveTime));
        StartRoutine(CheckDestroy(moveTime));
        break;
    case PopUpAnimate::NONE:
        StartRoutine(CheckDestroy(noneDelay));
        break;
    }
}

hr::Routine PopupUI::Fade(hr::Image *image, float startAlpha, float endAlpha, float timer) {
    return Tween::Alpha(hr::Ref<hr::Graphic>(image), startAlpha, endAlpha, timer);
}

hr::Routine PopupUI::Move(hr::Node *transform, glm::vec3 startPos, glm::vec3 endPos, float timer) {
    return Tween::LocalPosition(hr::Ref<hr::Node>(transform), startPos, endPos, timer);
}

// A popup that is not destroyed is only deactivated, so its node can be shown again.
hr::Routine PopupUI::CheckDestroy(float delay) {
    co_await hr::Seconds{delay};
    if (destroyOnClose)
        node().Destroy();
    else
        node().SetActive(false);
}

void PopupUI::FadeInAll() {
    if (!aniFade)
        return;
    // Made transparent at once, so nothing shows at full strength before the fade begins.
    aniFade->SetAlpha(0.0f);
    aniFade->Fade(0.0f, 1.0f, moveTime, ActionAfterFade::NONE);
}

void PopupUI::FadeOutAll() {
    if (aniFade)
        aniFade->Fade(1.0f, 0.0f, moveTime, ActionAfterFade::NONE);
}
