/*
 * Prepares a window node, then shows and hides it by a slide or a fade. SettingWindow binds the
 * node and has to come first, since ShowUI and HideUI do nothing while it is null. MOVE and
 * FADE_MOVE run the _MoveIn and _MoveOut routines; FADE uses the fader that SettingWindow adds.
 * Hiding switches the window off only when its animation ends, so IsShown stays true until then.
 */
#include "shell/SettingUI.h"

#include "core/GSetting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/PropertyReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "shell/AniFade.h"
#include "shell/Tween.h"
#include "songs/audio/SoundManager.h"

#include <functional>
#include <utility>

namespace {

glm::vec3 SidePosition(WStartPos side) {
    switch (side) {
    case WStartPos::TOP:
        return GSetting::TopPos;
    case WStartPos::BOTTOM:
        return GSetting::BottomPos;
    case WStartPos::LEFT:
        return GSetting::LeftPos;
    case WStartPos::RIGHT:
        return GSetting::RightPos;
    }
    // Reached only by a value outside the enum, which then counts as TOP.
    return GSetting::TopPos;
}

// Slides `window` from where it stands to `to`, then runs `atEnd`.
hr::Routine Slide(hr::Node *window, glm::vec3 to, float timer, Tween::Finish atEnd) {
    // Read at the call, before the tween takes over. With no window the start equals the end, so
    // there is no distance to cover.
    const glm::vec3 from = window ? window->LocalPosition() : to;
    return Tween::LocalPosition(hr::Ref<hr::Node>(window), from, to, timer, std::move(atEnd));
}

} // namespace

void SettingUI::ReadTemplate(SettingUI &window, hr::PropertyReader &values) {
    window.windowAnimation = values.Choice<WAnimation>(
        "windowAnimation", window.windowAnimation,
        {{"MOVE", WAnimation::MOVE}, {"FADE_MOVE", WAnimation::FADE_MOVE}, {"FADE", WAnimation::FADE}});
    window.windowStartPos = values.Choice<WStartPos>("windowStartPos", window.windowStartPos,
                                                     {{"TOP", WStartPos::TOP},
                                                      {"BOTTOM", WStartPos::BOTTOM},
                                                      {"LEFT", WStartPos::LEFT},
                                                      {"RIGHT", WStartPos::RIGHT}});
    window.hasBtnClose = values.Bool("hasBtnClose", window.hasBtnClose);
    window.needSetBunnyEar = values.Bool("needSetBunnyEar", window.needSetBunnyEar);
    window.startPos = values.Vec3("startPos", window.startPos);
    window.moveTime = values.Float("moveTime", window.moveTime);
}

void SettingUI::SettingWindow() {
    window = Bind<hr::Node>("Window");
    if (!window)
        return;
    if (needSetBunnyEar)
        FitBelowCutOut();
    if (windowAnimation == WAnimation::MOVE) {
        // Replaces the template's startPos, which therefore matters only to the other modes.
        // _MoveOut later slides back to this same value.
        startPos = SidePosition(windowStartPos);
        window->SetLocalPosition(startPos);
    }
    // A later opening finds the fader set and adds no second one.
    if (windowAnimation == WAnimation::FADE && !aniFade)
        aniFade = window->AddComponent<AniFade>()->Init();
    // Wired once: the initialiser runs at every opening, and a click must close once.
    if (hasBtnClose && !btnClose) {
        btnClose = Bind<hr::Button>("Window/0.BtnClose");
        // When the button is not found the pointer stays null, so the next opening looks for it
        // again.
        if (btnClose)
            btnClose->onClick.AddListener(this, [this] { BtnClose_Click(); });
    }
}

void SettingUI::FitBelowCutOut() {
    // The cut-out is at the top of the screen: the room between the safe area's top edge and the
    // screen's, in canvas units (the canvas is 1920 units tall).
    const hr::Screen &screen = hr::Screen::Current();
    const hr::UiRect safe = screen.SafeArea();
    // On a screen 2400 pixels tall whose safe area ends at 2300, this is 100 pixels, and y becomes
    // 100 * 1920 / 2400 = 80 units.
    const float topPixels = static_cast<float>(screen.Height()) - safe.max.y;
    const float y = topPixels * hr::Canvas::kDesignHeight / static_cast<float>(screen.Height());
    hr::Log::Info("{} - {}", window->Name(), y);
    // Negated so that a NaN, which 0 / 0 on a screen of no height would give, also leaves here.
    if (!(y > 0.0f))
        return;
    hr::RectTransform &rect = hr::RectTransform::Of(*window);
    // Ten units more than the cut-out: for y = 80 the top offset is -90.
    rect.SetOffsetMax({0.0f, -(y + 10.0f)});
    rect.SetOffsetMin({0.0f, 0.0f});
    background = Bind<hr::Image>("Window/Background");
    // Half of the same 90 units. In a window that stretches with its parent, taking 90 from the
    // top lowers the centre by 45, and this raises the background by 45 again.
    if (background)
        background->node().SetLocalPosition({0.0f, (y + 10.0f) * 0.5f, 0.0f});
}

void SettingUI::ShowUI() {
    if (!window)
        return;
    // HideUI leaves the window inactive, so a reopening has to switch it on again.
    window->SetActive(true);
    if (windowAnimation == WAnimation::FADE)
        FadeInAll();
    else
        StartRoutine(_MoveIn(moveTime));
}

void SettingUI::HideUI() {
    if (!window)
        return;
    if (windowAnimation == WAnimation::FADE)
        FadeOutAll();
    else
        StartRoutine(_MoveOut(moveTime));
}

void SettingUI::BtnClose_Click() {
    SoundManager::Play(SoundKey::CLICK);
    HideUI();
}

void SettingUI::FadeInAll() {
    if (!aniFade)
        return;
    // Starts from invisible, whatever alpha an earlier fade left behind.
    aniFade->SetAlpha(0.0f);
    aniFade->Fade(0.0f, 1.0f, moveTime, ActionAfterFade::NONE);
}

void SettingUI::FadeOutAll() {
    if (aniFade)
        aniFade->Fade(1.0f, 0.0f, moveTime, ActionAfterFade::DISABLE_OBJECT, GSetting::RightPos);
}

bool SettingUI::IsShown() const { return window && window->ActiveSelf(); }

hr::Routine SettingUI::_MoveIn(float timer) { return Slide(window, glm::vec3(0.0f), timer, nullptr); }

hr::Routine SettingUI::_MoveOut(float timer) {
    // The end callback holds a Ref and tests it, so a window destroyed before the slide ends is
    // not touched.
    hr::Ref<hr::Node> target(window);
    return Slide(window, startPos, timer, [target] {
        if (target)
            target->SetActive(false);
    });
}
