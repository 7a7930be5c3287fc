#pragma once
// The daily-gift window of the home screen: a cycle of five gifts, four day gifts and a super
// box on the fifth day, paid in diamonds while the remote ActiveDiamond is on and in gold
// otherwise. Which gifts are unlocked is the profile's day check (PlayerData::CheckDailyGift);
// this window shows them, pays every unlocked and unclaimed gift at once (plainly, or doubled
// after a rewarded advert) and restarts the cycle once the super box is claimed. While a cycle
// is under way it counts down to the next local midnight; when the countdown runs out with the
// game still open, the day check runs then, so the gift it promised arrives without a restart.
//
// Rules:
// - Slot k pays DiamondDailyStart + k x DiamondDailyStep; the super box (k = 4) a whole number
//   drawn at its claim from [DiamondDailyFiveStart, DiamondDailyFiveEnd), the start alone when
//   the range is empty. Every claimed slot is counted received as it is paid, so a claim cut
//   short keeps what it paid and never pays a slot twice.
// - Doubled, each gift opens its own currency receipt, which later closes this window; plain,
//   each gift flies (day number) icons into the header and the window closes a second later.
// - An advert completion pays only while the window lives; an advert not completed pays nothing
//   and the next claim stays doubled until Claim or a new opening clears it.
//
// Template: "Window" with "GiftParent" (five slots: "Day1" to "Day4", each with its own image
// and "check", "day", "value", "icon"; "SuperBox" with "check", "day", "image", "chest",
// "Name"), "BtnClaim", "BtnDoubleReward" and "LbCountDown". A FADE window.

#include "platform/engine/Routine.h"
#include "shell/SettingUI.h"
#include "shop/Currency.h"

#include <string>
#include <vector>

namespace hr {
class Text;
}

class DailyReward : public SettingUI {
public:
    static inline DailyReward *Instance = nullptr;
    // Slots of a cycle; the last is the super box.
    static constexpr int kSlotCount = 5;
    static constexpr int kSuperBox = kSlotCount - 1;

    hr::Text *lbCountDown = nullptr;
    hr::Node *giftParent = nullptr;
    bool isShowClock = false;
    double targetClock = 0; // the next local midnight in profile seconds
    int countDown = 0;      // seconds left until targetClock
    float timer = 0;        // frame time since the last countdown tick
    hr::Button *btnClaim = nullptr;
    hr::Button *btnDoubleReward = nullptr;
    bool isDoubleReward = false;
    std::vector<hr::Node *> iconTrans; // the gift icon of each slot: where its icons fly from

    DailyReward();
    ~DailyReward() override;

    void Awake() override;
    void Update(float dt) override;

    // The home screen's entry: shows the window drawn from the profile.
    void Init();
    // Draws slots, buttons and countdown from the profile; restarts the cycle and closes the
    // window once the super box has been claimed.
    void LoadData();
    // Pays every unlocked, unclaimed gift, doubled while isDoubleReward is set.
    void Claim();
    void BtnReward_Click();
    void BtnDoubleReward_Click();
    // The completion of the doubling advert.
    void x2Dimnd(bool completed, const std::string &advertiser);
    // The advert flow's reward of X2_DIAMOND.
    void OnRewardAdsDone();
    void ShowCountDown();
    hr::Routine AutoClose();

    // The amount of a day slot (0 to 3) with the current remote values.
    [[nodiscard]] static int DayAmount(int slot);
    // "09 : 05 : 03" for 9 h 5 min 3 s.
    [[nodiscard]] static std::string CountDownText(int seconds);
    [[nodiscard]] static Currency GiftCurrency();

private:
    // The super box's amount, drawn now.
    [[nodiscard]] static int DrawSuperBox();
    void DrawSlot(int k, int unlocked, int received);
    // Seconds from now to the next local midnight, and that midnight, in profile seconds.
    void AimAtMidnight();
};
