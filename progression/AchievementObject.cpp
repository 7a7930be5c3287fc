/*
 * Fills one pooled row of the achievement window from the achievement held in itemInfor, and pays
 * the reward when its button is pressed. The window assigns itemInfor and places the row, then
 * calls Init, which picks the claimed, locked or claimable look; a claimable row also adds its
 * height to the window's claimList. A press runs the other way: the row credits the reward through
 * AchievementClaim, starts the flying icon, then has the window rebuild its rows and slide to the
 * next claimable one. That rebuild recycles this very row, so it comes after the handler's last
 * use of the row's own members.
 */
#include "progression/AchievementObject.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/LocalizationManager.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/AchievementClaim.h"
#include "progression/AchievementUI.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"

namespace {

void SetShown(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

// Components are switched through their node. For an hr::Node pointer such as objDone, overload
// resolution prefers the plain function above to this template.
template <class T> void SetShown(T *part, bool shown) {
    if (part)
        part->node().SetActive(shown);
}

// An empty name or a sprite that is not found leaves the image with the picture it had.
void ShowPicture(hr::Image *image, std::string_view sprite) {
    if (!image || sprite.empty())
        return;
    if (auto picture = UISupport::GetUISprite(sprite))
        image->sprite = picture;
}

// Null stays null, so Init can put nodes and components in one list and let SetShown skip the
// absent ones.
hr::Node *NodeOf(hr::Component *part) { return part ? &part->node() : nullptr; }

} // namespace

// The views point at string literals, so they stay valid for the whole program.
std::string_view AchievementObject::GetSprite(Currency currency) {
    switch (currency) {
    case Currency::GOLD:
        return "icon_gold";
    case Currency::DIAMOND:
        return "icon_diamond";
    case Currency::LIVE:
        return "icon_live";
    case Currency::ROAD:
        return "icon_earn_road";
    case Currency::SONG:
        return "icon_earn_song";
    case Currency::BALL:
        return "icon_earn_ball";
    default:
        return {};
    }
}

void AchievementObject::FindParts() {
    sprIcon = Bind<hr::Image>("Icon");
    lbName = Bind<hr::Text>("Name");
    sprEarnType = Bind<hr::Image>("Earn/Icon");
    lbEarnValue = Bind<hr::Text>("Earn/Value");
    sprEarnTypeLock = Bind<hr::Image>("EarnLock/Icon");
    lbEarnValueLock = Bind<hr::Text>("EarnLock/Value");
    sprEarnSpecial = Bind<hr::Image>("EarnSpecial");
    sprEarnSpecialLock = Bind<hr::Image>("EarnSpecialLock");
    btnClaim = Bind<hr::Button>("BtnClaim");
    objDone = Bind<hr::Node>("Done");
    lbLockStatus = Bind<hr::Text>("LbLockStatus");
    btnSpecial = Bind<hr::Button>("BtnSpecial");
}

void AchievementObject::Init(AchievementUI &window) {
    window_ = &window;
    // Parts and listener are set up once per row object, because the pool hands the same row out
    // again; a second AddListener would make one press run the handler twice.
    if (!isLoaded) {
        FindParts();
        if (btnClaim)
            btnClaim->onClick.AddListener(this, [this] { BtnClaim_Click(); });
        isLoaded = true;
    }
    // The name's key is built from the id: id 7 reads "ACHI_7".
    if (lbName)
        lbName->text = LocalizationManager::GetString("ACHI_" + std::to_string(itemInfor.Id));
    ShowPicture(sprIcon, AchievementData::GetSprite(itemInfor.Condition));

    // A plain reward is an icon and an amount under one parent, so switching the parent shows or
    // hides both. A special reward is a single image without an amount.
    hr::Node *earn = sprEarnType ? sprEarnType->node().Parent() : nullptr;
    hr::Node *earnLock = sprEarnTypeLock ? sprEarnTypeLock->node().Parent() : nullptr;
    const bool special = AchievementClaim::IsSpecial(itemInfor.EarnType);
    const std::string_view picture = GetSprite(itemInfor.EarnType);
    const std::string amount = "+" + std::to_string(itemInfor.Earn);
    // A reused row may still show its former state, so all four reward parts go dark first and
    // each branch below lights at most one.
    for (hr::Node *part : {earn, earnLock, NodeOf(sprEarnSpecial), NodeOf(sprEarnSpecialLock)})
        SetShown(part, false);
    // Claimed is tested before reached, so a paid achievement shows the done mark whatever its
    // counter says.
    if (AchievementClaim::IsClaimed(itemInfor.Id)) {
        SetShown(btnClaim, false);
        SetShown(objDone, true);
    } else if (!AchievementClaim::IsReached(itemInfor.Id)) {
        SetShown(btnClaim, false);
        SetShown(objDone, false);
        if (special) {
            SetShown(sprEarnSpecialLock, true);
            ShowPicture(sprEarnSpecialLock, picture);
        } else {
            SetShown(earnLock, true);
            ShowPicture(sprEarnTypeLock, picture);
            if (lbEarnValueLock)
                lbEarnValueLock->text = amount;
        }
    } else {
        SetShown(btnClaim, true);
        SetShown(objDone, false);
        // The window places the row before calling Init, so the position is final here. The cast
        // drops the fraction: 977.5 is stored as 977.
        window.claimList.push_back(static_cast<int>(node().LocalPosition().y));
        if (special) {
            SetShown(sprEarnSpecial, true);
            ShowPicture(sprEarnSpecial, picture);
        } else {
            SetShown(earn, true);
            ShowPicture(sprEarnType, picture);
            if (lbEarnValue)
                lbEarnValue->text = amount;
        }
    }
    // The count is not capped at the goal, and it reads 0 while there is no AchievementData.
    if (lbLockStatus)
        lbLockStatus->text = std::to_string(AchievementData::Instance ? AchievementData::GetInt(itemInfor.Condition) : 0) +
                             "/" + std::to_string(itemInfor.ConditionValue);
}

void AchievementObject::BtnClaim_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("achievement_claim");
    // Claimed already (from its notice, or a second press before the rebuild): nothing more.
    if (!AchievementClaim::IsReached(itemInfor.Id) || AchievementClaim::IsClaimed(itemInfor.Id))
        return;
    // The start of the flight is taken while the row still stands where the player pressed it;
    // LoadContent below moves and reuses rows.
    UISupport *ui = UISupport::Instance;
    const bool special = AchievementClaim::IsSpecial(itemInfor.EarnType);
    hr::Node *source = special ? NodeOf(sprEarnSpecial) : NodeOf(sprEarnType);
    if (ui && source)
        ui->sourcePos = UISupport::ToAnimationPos(*source);
    // Just these three currencies have a bar to fly to. For other rewards bar stays null, and both
    // the flag and the flight are skipped.
    hr::Node *bar = nullptr;
    if (ui)
        bar = itemInfor.EarnType == Currency::GOLD      ? ui->goldBar
              : itemInfor.EarnType == Currency::DIAMOND ? ui->diamondBar
              : itemInfor.EarnType == Currency::LIVE    ? ui->liveBar
                                                        : nullptr;
    // The head's number changes as the flying icon lands, not with the credit.
    if (bar)
        ui->isPassShowCurrency = true;
    // A copy, so the credit and the flight agree on one achievement even if itemInfor is written
    // again.
    const Achievement claimed = itemInfor;
    AchievementClaim::Claim(claimed);
    if (bar) {
        if (hr::Node *icon = bar->Find("Icon"))
            ui->targetPos = UISupport::ToAnimationPos(*icon);
        UISupport::AchievementShowReceiveCurrency(claimed.EarnType, 1);
    }
    // The window pointer is copied to a local because LoadContent may hand this row out for
    // another achievement. LoadContent also has to come first, since it refills the claimList that
    // MoveToFirstClaim reads.
    if (AchievementUI *window = window_) {
        window->LoadContent(false);
        window->MoveToFirstClaim(false);
    }
    if (HomeController *home = HomeController::Instance)
        home->CheckHasAchivementClaim();
}
