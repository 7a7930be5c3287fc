#pragma once
// One row of the achievement window: the achievement's picture, name and progress ("12/10"), and
// by its state the reward to come (LOCKED), a claim button with the reward (CLAIMABLE) or the
// done mark (DONE). Rows are pooled: the claim button is bound once per row object.
//
// Template "Prefabs/UI/AchievementItem": "Icon", "Name", "Earn" (with "Icon", "Value"), "EarnLock"
// (with "Icon", "Value"), "EarnSpecial", "EarnSpecialLock", "BtnClaim", "Done", "LbLockStatus",
// "BtnSpecial".

#include "platform/engine/Component.h"
#include "progression/Achievement.h"

#include <string_view>

namespace hr {
class Button;
class Image;
class Text;
} // namespace hr

class AchievementUI;

class AchievementObject : public hr::Component {
public:
    Achievement itemInfor;
    hr::Image *sprIcon = nullptr;
    hr::Text *lbName = nullptr;
    hr::Image *sprEarnType = nullptr;
    hr::Text *lbEarnValue = nullptr;
    hr::Image *sprEarnTypeLock = nullptr;
    hr::Text *lbEarnValueLock = nullptr;
    hr::Image *sprEarnSpecial = nullptr;
    hr::Image *sprEarnSpecialLock = nullptr;
    hr::Button *btnClaim = nullptr;
    hr::Node *objDone = nullptr;
    hr::Text *lbLockStatus = nullptr;
    hr::Button *btnSpecial = nullptr;
    bool isLoaded = false;

    // Shows the row for `itemInfor` in `window` (a claimable row joins its claimList).
    void Init(AchievementUI &window);
    void BtnClaim_Click();

    // The reward's picture in the interface atlas; empty for a kind without one.
    [[nodiscard]] static std::string_view GetSprite(Currency currency);

private:
    void FindParts();
    AchievementUI *window_ = nullptr;
};
