/*
 * Fills the notice panel and animates it in and out. Init chooses the layout from itemInfor, which
 * must therefore be set beforehand, then starts _Show and a delayed _Hide. Update and the claim
 * button can start further hides; the first to finish calls Release and destroys the node. Release
 * frees the display for the next notice.
 */
#include "progression/AchievementNotice.h"

#include "core/AchievementData.h"
#include "core/LocalizationManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/AchievementClaim.h"
#include "progression/AchievementUI.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>

namespace {

// A missing part is skipped, so a template without it still works.
template <class T> void SetShown(T *part, bool shown) {
    if (part)
        part->node().SetActive(shown);
}

} // namespace

// The first living notice holds Instance; a later one does not replace it, and only the holder
// clears it.
AchievementNotice::AchievementNotice() {
    if (!Instance)
        Instance = this;
}

// Covers a notice destroyed before its hide has finished.
AchievementNotice::~AchievementNotice() {
    Release();
    if (Instance == this)
        Instance = nullptr;
}

// Acts once: by the time the destructor calls it again, the next notice may have set isShowing,
// and that must not be cleared.
void AchievementNotice::Release() {
    if (released_)
        return;
    released_ = true;
    if (AchievementData::Instance)
        AchievementData::Instance->isShowing = false;
}

// Meant to run once per notice: each call adds another click listener and starts another pair of
// routines.
void AchievementNotice::Init() {
    ++initCalls;
    window = Bind<hr::Node>("Window");
    lbTitle = Bind<hr::Text>("Window/Title");
    lbName = Bind<hr::Text>("Window/Name");
    lbStatus = Bind<hr::Text>("Window/Status");
    sprEarnType = Bind<hr::Image>("Window/EarnType");
    btnClaim = Bind<hr::Button>("Window/BtnClaim");
    if (!window) {
        // Nothing to show: the next notice must not wait for this one.
        node().Destroy();
        Release();
        return;
    }
    if (btnClaim)
        btnClaim->onClick.AddListener(this, [this] { BtnClaim_Click(); });
    if (hr::Node *parent = node().Parent())
        hr::Log::Info("sizeDelta: {}", hr::RectTransform::Of(*parent).AnchoredPosition().y);
    if (itemInfor) {
        SetShown(lbTitle, false);
        if (btnClaim)
            btnClaim->node().SetLocalPosition({325.0f, -17.0f, 0.0f});
        if (lbName)
            lbName->text = LocalizationManager::GetString("ACHI_" + std::to_string(itemInfor->Id));
        // An item's id is no amount: BALL and ROAD show only their picture.
        const bool item = itemInfor->EarnType == Currency::BALL || itemInfor->EarnType == Currency::ROAD;
        SetShown(lbStatus, !item);
        if (lbStatus && !item)
            lbStatus->text = "+" + std::to_string(itemInfor->Earn);
        const char *sprite = nullptr;
        switch (itemInfor->EarnType) {
        case Currency::GOLD:
            sprite = "icon_gold";
            break;
        case Currency::DIAMOND:
            sprite = "icon_diamond";
            break;
        case Currency::LIVE:
            sprite = "icon_live";
            break;
        case Currency::ROAD:
            sprite = "achi_8";
            break;
        case Currency::BALL:
            sprite = "achi_7";
            break;
        // Other kinds keep the template's picture, and their amount is still shown.
        default:
            break;
        }
        if (sprite && sprEarnType)
            if (auto picture = UISupport::GetUISprite(sprite))
                sprEarnType->sprite = picture;
    } else {
        SetShown(lbTitle, true);
        SetShown(lbName, false);
        SetShown(lbStatus, false);
        SetShown(sprEarnType, false);
        if (btnClaim)
            btnClaim->node().SetLocalPosition({0.0f, -20.0f, 0.0f});
    }
    // Both routines start together, so the 3 s include the 0.2 s slide-in and the panel rests in
    // place for about 2.8 s.
    StartRoutine(_Show(kSlideSeconds));
    StartRoutine(_Hide(kShowSeconds, kSlideSeconds));
}

void AchievementNotice::SetOffset(float y) {
    if (!window)
        return;
    hr::RectTransform &rect = hr::RectTransform::Of(*window);
    // Anchored to the bottom centre of the parent, so kHiddenY and kShownY count from its lower
    // edge whatever the screen height.
    rect.SetAnchors({0.5f, 0.0f});
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
}

hr::Routine AchievementNotice::_Show(float timer) {
    hr::Log::Info("Show Achievement Notice!");
    SetOffset(kHiddenY);
    // Also keeps the division by `timer` below from dividing by zero.
    if (timer <= 0) {
        SetOffset(kShownY);
        co_return;
    }
    for (float t = 0;;) {
        if (t >= 1) {
            SetOffset(kShownY);
            co_return;
        }
        // The cast moves the panel in whole units, dropping the fraction: at t = 0.25, -200 + 338
        // * 0.25 = -115.5 becomes -115.
        SetOffset(static_cast<float>(static_cast<int>(kHiddenY + (kShownY - kHiddenY) * std::min(t, 1.0f))));
        co_await hr::NextFrame{};
        t += hr::Time::deltaTime() / timer;
    }
}

// Several of these can run at once: the timed one from Init, one from Update and one from the
// button.
hr::Routine AchievementNotice::_Hide(float delay, float timer) {
    if (delay > 0)
        co_await hr::Seconds{delay};
    hr::Log::Info("Hide Achievement Notice!");
    SetOffset(kShownY);
    if (timer > 0)
        for (float t = 0; t < 1;) {
            // The slide-in reversed: at t = 0.25, 138 - 84.5 = 53.5 becomes 53.
            SetOffset(static_cast<float>(static_cast<int>(kShownY - (kShownY - kHiddenY) * std::min(t, 1.0f))));
            co_await hr::NextFrame{};
            t += hr::Time::deltaTime() / timer;
        }
    SetOffset(kHiddenY);
    // The first hide to end removes the notice; the others end with it.
    if (released_)
        co_return;
    // Called here rather than left to the destructor, because destruction waits for the end of the
    // frame.
    Release();
    node().Destroy();
}

void AchievementNotice::Update(float /*deltaTime*/) {
    if (!AchievementData::GetCanShow() && !isDestroying && window) {
        // Without this flag a new hide would start on every frame while notices are held back.
        isDestroying = true;
        StartRoutine(_Hide(0.0f, kSlideSeconds));
    }
}

void AchievementNotice::BtnClaim_Click() {
    if (itemInfor) {
        SoundManager::Play(SoundKey::BUY);
        // The result is not needed: if the window's row has already claimed it, nothing is paid
        // and the notice still leaves.
        AchievementClaim::Claim(*itemInfor);
    } else if (AchievementUI *achievements = AchievementUI::Instance) {
        achievements->Init();
    } else {
        hr::Log::Info("AchievementNotice: no achievement window here; the achievements wait for the home screen");
    }
    // Stops a second press while the panel slides out.
    if (btnClaim)
        btnClaim->interactable = false;
    StartRoutine(_Hide(0.0f, kSlideSeconds));
}
