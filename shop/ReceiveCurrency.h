#pragma once
// The receipt of up to two currency rewards (gold, diamonds, lives or music-event notes) that a
// caller has already credited. Its own counters show the balances from before the rewards; Claim
// flies the icons into the header's bars (whose numbers change as they land) and, 0.75 s later,
// closes the daily-gift, mystery-box and challenge windows that are shown, then itself.
//
// Template: "Window" (its image) with the counters "Live", "Gold" and "Diamond" (each with a
// "Value" text), the slots "Earn1" and "Earn2" (each with an "Icon" image and a "Value" text),
// the glow "Effect" and the button "BtnClaim"; a FADEIN popup. It has no close control: closing
// without a Claim would leave the header's numbers behind and the window beneath open.

#include "shell/PopupUI.h"
#include "shop/Currency.h"

#include <glm/vec3.hpp>

namespace hr {
class Text;
}

class ReceiveCurrency : public PopupUI {
public:
    // The open receipt: set by Init when empty, empty again once that popup is destroyed.
    static inline ReceiveCurrency *instance = nullptr;
    // Seconds from a Claim to the closing of the windows beneath.
    static constexpr float kCloseDelaySeconds = 0.75f;
    // Seconds of the rewards' growth, after the popup's move time.
    static constexpr float kGrowSeconds = 0.3f;

    hr::Node *liveBar = nullptr;
    hr::Node *goldBar = nullptr;
    hr::Node *diamondBar = nullptr;
    hr::Node *transEarn1 = nullptr;
    hr::Node *transEarn2 = nullptr;
    hr::Node *transEffect = nullptr;
    int itemCount1 = 0;
    int itemCount2 = 1;
    Currency earnType_1 = Currency::NONE;
    int earn_1 = 0;
    Currency earnType_2 = Currency::NONE; // NONE: one kind only
    int earn_2 = 0;
    hr::Button *btnClaim = nullptr;

    ~ReceiveCurrency() override;

    // The amounts are what the caller has just credited; the counts, how many icons fly per kind.
    void Init(Currency earnType1, int earn1, int count1, Currency earnType2, int earn2, int count2);
    // Answers the first tap only: a second one within the close delay would fly the icons and
    // finish the windows beneath again.
    void BtnClaim_Click();

private:
    // Shows `earn` in a slot's "Value" and takes it off the popup's counter of `currency`.
    void SetValue(hr::Text *value, Currency currency, int earn);
    void SetIcon(hr::Node *slot, Currency currency);
    void WriteCounters();
    // Flies `count` icons of `currency` from a slot's icon into the header.
    void FlyFrom(hr::Node *slot, Currency currency, int count);
    hr::Routine _Load();
    hr::Routine _DelayClose(float delay);

    // The balances the popup's counters show: the profile's, less the rewards of their kind.
    int gold_ = 0, diamond_ = 0, live_ = 0;
    bool liveInReward_ = false;
    bool claimed_ = false;
};
